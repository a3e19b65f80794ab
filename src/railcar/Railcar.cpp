// Railcar set-up, look and motion.
#include "railcar/Railcar.h"

#include <string>

#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Trace.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

namespace {
// The stop clips, built once: a stop allocates nothing.
const std::string kBumpFront = "Railcar huc ve phia truoc";
const std::string kBumpBack = "Railcar huc ve phia sau";
// The quiet names are built from the two strings above and must stay below them: objects at
// namespace scope in one file are initialised in the order of their definition.
const std::string kBumpFrontQuiet = kBumpFront + " no effect";
const std::string kBumpBackQuiet = kBumpBack + " no effect";
const std::string kMovingClip = "Railcar idle + moving";
}  // namespace

// The materials are read before setColorState, which needs m_RailcarMaterial for the Shown look.
// Then the lock, key and bomb lying on the railcar's spot are taken over; one that the level data
// already assigned is neither searched for nor given a new parent here.
void Railcar::OnCreate() {
    if (MeshRenderer* renderer = m_MeshRenderer.get()) {
        m_SharedMaterials = renderer->sharedMaterials();
        m_RailcarMaterial = m_SharedMaterials.empty() ? nullptr : m_SharedMaterials.front();
    }
    setColorState(m_ColorState);

    SceneObject* carry = m_CarryPoint ? m_CarryPoint.get() : &sceneObject();
    if (!m_Lock) {
        if (RailcarLock* lock = FindGameElementAtSamePosition<RailcarLock>()) {
            m_Lock = lock;
            // Of the three elements only the lock is told its railcar.
            lock->setRailcar(this);
            lock->sceneObject().SetParent(carry, true);
            if (m_Chains) m_Chains->SetActive(true);
        }
    }
    if (!m_Key) {
        if (RailcarKey* key = FindGameElementAtSamePosition<RailcarKey>()) {
            m_Key = key;
            key->sceneObject().SetParent(carry, true);
        }
    }
    if (!m_Bomb) {
        if (RailcarBomb* bomb = FindGameElementAtSamePosition<RailcarBomb>()) {
            m_Bomb = bomb;
            bomb->sceneObject().SetParent(carry, true);
        }
    }
}

void Railcar::setColorState(ColorState state) {
    m_ColorState = state;
    MaterialRef slot0;
    bool questionMark = false;
    switch (state) {
        case ColorState::Hidden:
            slot0 = m_BlackMaterial;
            questionMark = true;
            break;
        case ColorState::Shown:
            slot0 = m_RailcarMaterial;
            break;
        default:
            // A value outside the enumeration is stored, but the look stays as it was.
            return;
    }
    if (!m_SharedMaterials.empty()) {
        // Changes slot 0 in the kept list and hands the whole list over, so the other slots keep
        // their materials.
        m_SharedMaterials.front() = slot0;
        if (MeshRenderer* renderer = m_MeshRenderer.get()) renderer->setSharedMaterials(m_SharedMaterials);
    }
    if (m_QuestionMark) m_QuestionMark->SetActive(questionMark);
}

void Railcar::OnUpdate() {
    const float dt = Time::deltaTime();
    SceneObject* wheel = m_Wheel.get();
    switch (m_State) {
        case State::MOVE_FASTER:
            UpdateSpeed(m_Acceleration, dt);
            if (wheel) Move(*wheel, dt);
            // Move may have reached the last point and called StopMove, so the state is tested
            // again: without that, a stopped railcar would be set driving. A route too short to
            // reach top speed ends in this phase and never brakes.
            if (m_State == State::MOVE_FASTER && m_Speed >= m_MaxSpeed) m_State = State::MOVE_LINEAR;
            break;
        case State::MOVE_LINEAR:
            if (wheel) Move(*wheel, dt);
            // With the default speed 20 and acceleration 40, m_SlowDistance is 10 - 5 = 5: on a
            // route of 12 units, braking starts once 7 are covered.
            if (m_State == State::MOVE_LINEAR && m_TotalDistance - m_CurrentDistance <= m_SlowDistance)
                m_State = State::MOVE_SLOWER;
            break;
        case State::MOVE_SLOWER:
            UpdateSpeed(-m_Acceleration, dt);
            if (wheel) Move(*wheel, dt);
            break;
        case State::STOP:
        case State::COMPLETED:
            break;
    }
}

// Keeps the speed between the two limits. The lower one lifts the start, where 0 + 40 * 0.016 =
// 0.64 becomes 2, and keeps a braking railcar rolling until it reaches its last point.
void Railcar::UpdateSpeed(float acceleration, float deltaTime) {
    const float v = m_Speed + acceleration * deltaTime;
    if (v < m_MinSpeed) {
        m_Speed = m_MinSpeed;
    } else if (v > m_MaxSpeed) {
        m_Speed = m_MaxSpeed;
    } else {
        m_Speed = v;
    }
}

void Railcar::Move(SceneObject& wheel, float deltaTime) {
    // No clip drives it: the ambient loops must hear that the yard moves.
    Engine::Current().NoteActivity();
    // The distance to spend this frame. The loop uses it up over as many points as it reaches:
    // with 1.0 to spend and a point 0.4 away, the wheel lands on the point and 0.6 goes towards
    // the next.
    float budget = m_Speed * deltaTime;
    SceneObject& self = sceneObject();
    const bool ledByBackWheel = m_BackWheel.get() == &wheel;
    while (m_NextPointIndex < static_cast<int>(m_Paths.size())) {
        SceneObject* point = m_Paths[static_cast<std::size_t>(m_NextPointIndex)].get();
        // The first point has none before it, so the railcar's own position gives the heading
        // there.
        SceneObject* previous =
            m_NextPointIndex == 0 ? &self : m_Paths[static_cast<std::size_t>(m_NextPointIndex - 1)].get();
        // A destroyed path point ends this frame's movement; the next frame tries again.
        if (!point || !previous) break;

        const Vec3 target = point->position();
        const Vec3 from = previous->position();
        // Two points on the same spot give no direction, so the present rotation is kept.
        Quat q = self.rotation();
        if (math::Distance(from, target) > math::kSameSpot) {
            q = math::LookRotation(math::Direction(from, target));
            // A railcar led by its back wheel drives backwards.
            if (ledByBackWheel) q = q * math::Euler(0.0f, 180.0f, 0.0f);
        }
        const float gap = math::Distance(wheel.position(), target);
        // Strictly less, so the gap divided by below is above zero; an exact fit counts as
        // arriving.
        if (budget < gap) {
            self.setRotation(math::Nlerp(self.rotation(), q, budget / gap));
            // Turning the railcar swings the wheel round with it, so the wheel's place is read
            // again before the step.
            const Vec3 turnedWheel = wheel.position();
            SetPositionByWheel(wheel, math::MoveTowards(turnedWheel, target, budget));
            m_CurrentDistance += budget;
            break;
        }
        self.setRotation(q);
        SetPositionByWheel(wheel, target);
        ++m_NextPointIndex;
        m_CurrentDistance += gap;
        budget -= gap;
    }
    // Also stops a railcar whose path is empty.
    if (m_NextPointIndex >= static_cast<int>(m_Paths.size())) StopMove();
}

// Moves the whole railcar by the offset its wheel has to cover: a wheel at x = 3 that belongs at x
// = 5 shifts the railcar by 2. This relies on the wheel being carried along by the railcar.
void Railcar::SetPositionByWheel(const SceneObject& wheel, const Vec3& wheelPosition) {
    SceneObject& self = sceneObject();
    self.setPosition(self.position() + (wheelPosition - wheel.position()));
}

// The subscribers are called last, when the state is STOP and the collider is off. One that starts
// the next move at once keeps its result; were the collider switched off after the call, it would
// undo what that move had just enabled.
void Railcar::StopMove() {
    m_State = State::STOP;
    if (Trace::enabled())
        Trace::Record("stop", sceneObject().name(), m_TargetRail ? m_TargetRail->sceneObject().name() : "");
    const bool front = m_Wheel.get() == m_FrontWheel.get();
    // The leading wheel picks the direction of the bump. Only the first car plays the full clip
    // and the sound; the others take the quiet clip.
    const std::string& clip =
        front ? (m_IsFirstCar ? kBumpFront : kBumpFrontQuiet) : (m_IsFirstCar ? kBumpBack : kBumpBackQuiet);
    if (Animation* animation = GetComponent<Animation>()) animation->Play(clip);
    if (m_IsFirstCar)
        if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->setEnabled(false);
    if (onStopMove.HasSubscribers()) onStopMove.Invoke(*this);
}

// The outline is a matter of the renderer's layer. Taking it away also stops the railcar's
// animation, which a starting move relies on to end the moving clip.
void Railcar::SetOutline(bool outline) {
    if (MeshRenderer* renderer = sceneObject().GetComponentInChildren<MeshRenderer>())
        renderer->sceneObject().setLayer(outline ? Layers::kOutlines : Layers::kIgnoreRaycast);
    if (outline) {
        PlayMovingAnimation();
    } else if (Animation* animation = GetComponent<Animation>()) {
        animation->Stop();
    }
}

void Railcar::PlayMovingAnimation() {
    if (Animation* animation = GetComponent<Animation>()) animation->Play(kMovingClip);
}

// COMPLETED does not count as standing, so one such railcar makes this false. With no railcars at
// all it is true.
bool Railcar::CheckAllCarsStop() {
    for (Railcar* railcar : FindAll<Railcar>())
        if (railcar->state() != State::STOP) return false;
    return true;
}

void Railcar::OnStartRunWithLocomotive() {
    RailcarKey* key = m_Key.get();
    if (!key) return;
    // Detached before it flies: the locomotive destroys its railcars at the far end, and a key
    // still parented to one would go with it.
    key->sceneObject().SetParent(nullptr, true);
    key->FlyToTheLock();
}

void Railcar::OnUnlockEvent() {
    // Shown first, so that the branch already finds the new colour state when it checks its train.
    setColorState(ColorState::Shown);
    if (RailBranch* branch = railBranch()) branch->CheckTrainRun();
}

}  // namespace ym
