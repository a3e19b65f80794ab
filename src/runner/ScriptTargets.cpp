#include "runner/ScriptTargets.h"

#include <cstdlib>
#include <string>

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarKey.h"
#include "hud/Gift.h"
#include "hud/GiftButton.h"
#include "hud/GiftItem.h"
#include "hud/RetryButton.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/text/Escaped.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "screens/UnscaledAnimation.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"
#include "yard/LevelInfo.h"

namespace ym {

namespace {

const std::string kUnlockEffect = "Railcar unlock effect";

bool WidgetPoint(Component* widget, const std::string& what, Vec2& point, std::string& error) {
    if (!widget || !widget->sceneObject().activeInHierarchy()) {
        error = "no " + what + " to tap";
        return false;
    }
    const Canvas* canvas = widget->sceneObject().GetComponentInParent<Canvas>();
    const RectTransform* rect = widget->GetComponent<RectTransform>();
    if (!canvas || !rect) {
        error = what + " is not on a canvas";
        return false;
    }
    Vec3 centre(0.0f);
    for (const Vec3& corner : rect->worldCorners()) centre += corner * 0.25f;
    const Vec3 screen = canvas->WorldToScreenPoint(centre);
    point = {screen.x, screen.y};
    return true;
}

bool YardPoint(const std::string& siding, bool locomotive, Vec2& point, std::string& error) {
    RailBranch* branch = ScriptTargets::FindBranch(siding);
    if (!branch) {
        error = "no siding \"" + Escaped(siding) + "\" in the level";
        return false;
    }
    const BoxCollider* box = nullptr;
    if (locomotive) {
        Locomotive* loco = branch->locomotive();
        if (!loco) {
            error = "siding \"" + Escaped(siding) + "\" has no locomotive";
            return false;
        }
        box = loco->GetComponent<BoxCollider>();
    } else {
        box = branch->GetComponent<BoxCollider>();
    }
    Camera* camera = Camera::main();
    if (!box || !camera) {
        error = "nothing to tap on for \"" + Escaped(siding) + "\"";
        return false;
    }
    const Vec3 screen = camera->WorldToScreenPoint(box->bounds().center());
    point = {screen.x, screen.y};
    return true;
}

}  // namespace

RailBranch* ScriptTargets::FindBranch(const std::string& id) {
    // The extra-rail booster's pieces are "piece1", "piece2" ... in the order they were placed.
    if (id.rfind("piece", 0) == 0) {
        const std::vector<SupportRails*> pieces = FindAll<SupportRails>();
        const int n = std::atoi(id.c_str() + 5);
        return n >= 1 && n <= static_cast<int>(pieces.size())
                   ? pieces[static_cast<std::size_t>(n - 1)]->railBranch()
                   : nullptr;
    }
    LevelInfo* info = FindFirst<LevelInfo>();
    return info ? info->FindSiding(id) : nullptr;
}

bool ScriptTargets::TapPoint(const ScriptAction& action, Vec2& point, std::string& error) {
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            return YardPoint(action.target, false, point, error);
        case ScriptAction::Kind::TapLocomotive:
            return YardPoint(action.target, true, point, error);
        case ScriptAction::Kind::Retry:
            return WidgetPoint(FindFirst<RetryButton>(), "retry button", point, error);
        case ScriptAction::Kind::TapGift:
            return WidgetPoint(FindFirst<GiftButton>(), "gift button", point, error);
        case ScriptAction::Kind::ClaimGift: {
            Gift* gift = FindFirst<Gift>();
            SceneObject* claim = gift ? gift->sceneObject().FindChild("Card/Claim") : nullptr;
            return WidgetPoint(claim ? claim->GetComponent<Button>() : nullptr, "gift screen", point, error);
        }
        case ScriptAction::Kind::TapSettings: {
            // The HUD's gear: the button of that name on the level's canvas.
            Button* gear = nullptr;
            for (Button* button : FindAll<Button>())
                if (button->sceneObject().name() == "Settings" && !gear) gear = button;
            return WidgetPoint(gear, "settings button", point, error);
        }
        case ScriptAction::Kind::Booster: {
            Component* button = nullptr;
            if (action.target == "undo") button = FindFirst<SupportUndoButton>();
            if (action.target == "rail") button = FindFirst<SupportRailButton>();
            if (action.target == "swap") button = FindFirst<SupportSwapButton>();
            if (action.target == "unlock") button = FindFirst<SupportUnlockButton>();
            return WidgetPoint(button, action.target + " booster", point, error);
        }
        default:
            error = "the action taps nothing";
            return false;
    }
}

namespace {

// Whether any component of type T passes the test. The list is kept from call to call: the window's
// script player asks every frame, and a frame allocates nothing.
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

bool ScriptTargets::IsYardIdle(Engine& engine) {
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
