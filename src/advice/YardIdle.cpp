#include "advice/YardIdle.h"

#include <string>
#include <vector>

#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarKey.h"
#include "hud/GiftItem.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Find.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "screens/UnscaledAnimation.h"

namespace ym {

namespace {

const std::string kUnlockEffect = "Railcar unlock effect";

// Whether any component of type T passes the test. The list is kept from call to call: the stuck watch and
// the window's script player ask every frame, and a frame allocates nothing.
template <class T, class Test>
bool AnyOf(Test test) {
    static std::vector<T*> found;
    found.clear();
    FindAll<T>(found);
    for (const T* t : found)
        if (test(*t)) return true;
    return false;
}

}  // namespace

bool YardIdle::IsIdle(Engine& engine) {
    // An opening lock or a reveal: the railcar cannot be picked up until its clip is over, and the
    // clip's event may still send its branch's train.
    if (AnyOf<Railcar>([](const Railcar& r) {
            if (r.state() != Railcar::State::STOP) return true;
            const Animation* animation = r.GetComponent<Animation>();
            return animation && animation->IsPlaying(kUnlockEffect);
        }))
        return false;
    if (AnyOf<Locomotive>([](const Locomotive& l) { return l.state() != Locomotive::State::IDLE; }))
        return false;
    if (AnyOf<Passenger>([](const Passenger& p) {
            return p.state() == Passenger::State::Walk || p.state() == Passenger::State::GiveMoney;
        }))
        return false;
    if (AnyOf<Money>([](const Money& m) { return m.state() == Money::State::Flying; })) return false;
    if (AnyOf<RailcarKey>(
            [](const RailcarKey& k) { return k.state() == RailcarKey::State::Fly && k.railcarLock(); }))
        return false;
    if (AnyOf<GiftItem>([](const GiftItem& g) { return g.state() == GiftItem::State::Flying; })) return false;
    // Screen transitions on real time (the scene shield uncovering the view, a screen's show clip).
    if (AnyOf<UnscaledAnimation>([](const UnscaledAnimation& player) {
            const AnimationState* state = player.currentState();
            return player.isPlaying() && (!state || state->wrapMode() != WrapMode::Loop);
        }))
        return false;
    return engine.routines().runningCount() == 0;
}

}  // namespace ym
