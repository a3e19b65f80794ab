/*
 * Runs a passenger as a state machine advanced by the frame update: waiting with an occasional
 * wave, walking to the railcar, paying, then resting. WalkInto starts the walk, and the later
 * steps follow from it. The coin is an object of its own: it is released on arrival, lifted here
 * for a moment and then left to its Money component.
 */
#include "elements/Passenger.h"

#include "elements/Money.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/services/Random.h"
#include "platform/services/Trace.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"

namespace ym {

namespace {
constexpr float kCoinRise = 4.0f;
constexpr float kCoinRiseSpeed = 20.0f;
constexpr float kPayTime = 0.5f;
}  // namespace

void Passenger::OnStart() {
    StartRoutine(CoStart());
}

Routine Passenger::CoStart() {
    if (!m_Rail) {
        // By then every branch has collected its rails.
        co_await NextPhysicsStep();
        co_await NextFrame();
        m_Rail = Rail::FindClosestRailInBranches(sceneObject());
    }
    // With the clock at 5 and a delay of 6 or 7, the first wave comes after 1 or 2 seconds instead
    // of the full wait.
    m_Time = 5.0f;
    ResetTime();
}

void Passenger::ResetTime() {
    m_WaveHandTime = static_cast<float>(Random::Range(6, 8));
}

void Passenger::SetTrigger(const char* trigger) {
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(trigger);
}

void Passenger::OnUpdate() {
    const float dt = Time::deltaTime();
    SceneObject& self = sceneObject();
    switch (m_State) {
        case State::Idle:
            m_Time += dt;
            if (m_Time >= m_WaveHandTime) {
                m_Time = 0.0f;
                ResetTime();
                // The wave is only an animation trigger: the state stays Idle, so boarding is
                // still accepted during it.
                SetTrigger("WaveHand");
            }
            break;
        case State::Walk: {
            Railcar* railcar = m_RailCar.get();
            if (!railcar || !railcar->passengerPoint()) break;
            // The boarding point is read every frame: the passenger follows a railcar still rolling.
            const Vec3 target = railcar->passengerPoint()->position();
            self.setPosition(math::MoveTowards(self.position(), target, m_Speed * dt));
            if (math::Distance(self.position(), target) > math::kSameSpot) break;
            m_State = State::GiveMoney;
            // The coin has to leave the passenger before the passenger is attached to the railcar
            // and shrunk, or it would ride along and shrink too.
            if (SceneObject* coin = m_Money.get()) {
                m_MoneyTargetPoint = coin->position() + Vec3(0.0f, kCoinRise, 0.0f);
                coin->SetActive(true);
                coin->SetParent(nullptr, true);
            }
            m_MoneyTime = 0.0f;
            self.SetParent(&railcar->sceneObject(), true);
            self.setLocalScale(Vec3(0.1f));
            break;
        }
        // The coin climbs 4 units at 20 per second, which takes 0.2 seconds, and then hovers until
        // the 0.5 seconds of pay time are over. Moving to Rest in the same step as Fly ends the
        // steering from here, so the two components do not pull at the coin together.
        case State::GiveMoney:
            if (SceneObject* coin = m_Money.get())
                coin->setPosition(
                    math::MoveTowards(coin->position(), m_MoneyTargetPoint, kCoinRiseSpeed * dt));
            m_MoneyTime += dt;
            if (m_MoneyTime >= kPayTime) {
                if (SceneObject* coin = m_Money.get())
                    if (Money* money = coin->GetComponent<Money>()) money->Fly();
                m_State = State::Rest;
            }
            break;
        case State::WaveHand:
        case State::Rest:
            break;
    }
}

void Passenger::WalkInto(Railcar* railcar) {
    if (m_State != State::Idle && m_State != State::WaveHand) return;
    m_State = State::Walk;
    m_RailCar = railcar;
    if (Trace::enabled() && railcar)
        Trace::Record("boarding", sceneObject().name(), railcar->sceneObject().name());
    SetTrigger("Walk");
}

void Passenger::Angry() {
    // With no effects there is no index to draw; with three, the draw gives 0, 1 or 2.
    if (m_AngryEffect.empty()) return;
    const int i = Random::Range(0, static_cast<int>(m_AngryEffect.size()));
    if (ParticleSystem* effect = m_AngryEffect[static_cast<std::size_t>(i)].get()) effect->Play(true);
}

}  // namespace ym
