/*
 * Moves a locomotive out to a fixed point and back, a step per update, with its state telling
 * which leg it is on. Run starts the outward leg together with its clip, confetti, gift step and
 * sound. The railcars below it in the scene are destroyed at the far end, and the win check starts
 * there as a routine while the return leg goes on. Back at its place it goes idle and asks its
 * branch to check for another train.
 */
#include "railcar/Locomotive.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "track/LevelOutcome.h"
#include "track/RailBranch.h"

namespace ym {

// Fixes both ends of the run from the place, heading and speed at creation. A later change of
// m_Speed alters the pace but not the length: set to 10 after a start at 20, each leg takes two
// seconds.
void Locomotive::OnCreate() {
    m_InitPosition = sceneObject().position();
    m_TargetPosition = m_InitPosition + sceneObject().forward() * m_Speed;
}

void Locomotive::OnTap() {
    if (RailBranch* branch = railBranch()) branch->OnTap();
}

// Only the state starts the motion, which OnUpdate then carries out. Nothing here tests for a run
// already under way, so that is up to the caller.
void Locomotive::Run() {
    m_State = State::FORWARD;
    if (Animation* animation = GetComponent<Animation>()) animation->Play();
    PlayConfetti();
    User::IncreaseGiftProcess();
    if (AudioSource* sfx = m_MovingSfx.get()) {
        // The last run left the volume faded, so each run sets it back to full.
        sfx->setVolume(1.0f);
        sfx->Play();
    }
}

void Locomotive::PlayConfetti() {
    SceneObject* copy = Instantiate(m_Confetti);
    if (!copy) return;
    // Over the branch, at the height the effect was made for.
    const Vec3 over = railBranch() ? railBranch()->sceneObject().position() : sceneObject().position();
    // Only x and z come from the branch: over a branch at (4, 0, 9), a copy made at height 3 goes
    // to (4, 3, 9).
    copy->setPosition({over.x, copy->position().y, over.z});
    if (ParticleSystem* particles = copy->GetComponent<ParticleSystem>()) particles->Play(true);
    if (AudioSource* sound = copy->GetComponent<AudioSource>()) sound->Play();
}

void Locomotive::LowerVolume(float dt) {
    // Half the full volume goes per second: with one second each way, a run that starts at 1 turns
    // back near 0.5 and ends near 0.
    if (AudioSource* sfx = m_MovingSfx.get()) sfx->setVolume(std::max(0.0f, sfx->volume() - 0.5f * dt));
}

void Locomotive::OnUpdate() {
    const float dt = Time::deltaTime();
    SceneObject& self = sceneObject();
    // The run is code's motion, whatever clip plays with it: the ambient loops play on meanwhile.
    if (m_State != State::IDLE) Engine::Current().NoteActivity();
    switch (m_State) {
        case State::FORWARD:
            self.setPosition(math::MoveTowards(self.position(), m_TargetPosition, m_Speed * dt));
            LowerVolume(dt);
            if (math::Distance(self.position(), m_TargetPosition) <= math::kSameSpot) {
                m_State = State::BACKWARD;
                std::vector<Railcar*> train;
                self.GetComponentsInChildren<Railcar>(train);
                // Destroys the whole scene object of each railcar, not just the component, so what
                // is parented to it goes too.
                for (Railcar* railcar : train) Destroy(&railcar->sceneObject());
                StartRoutine(CheckWin());
            }
            break;
        case State::BACKWARD:
            self.setPosition(math::MoveTowards(self.position(), m_InitPosition, m_Speed * dt));
            LowerVolume(dt);
            if (math::Distance(self.position(), m_InitPosition) <= math::kSameSpot) {
                // Set before the branch is asked, so that the branch finds the locomotive at rest
                // and a run started from there keeps its FORWARD.
                m_State = State::IDLE;
                if (Animation* animation = GetComponent<Animation>()) animation->Stop();
                if (RailBranch* branch = railBranch()) branch->CheckTrainRun();
                if (AudioSource* sound = GetComponent<AudioSource>()) sound->Stop();
            }
            break;
        case State::IDLE:
            break;
    }
}

Routine Locomotive::CheckWin() {
    // One frame later the railcars destroyed at the end of the run are gone.
    co_await NextFrame();
    // One railcar still found, whichever branch it belongs to, means that the level goes on.
    if (FindFirst<Railcar>()) co_return;
    if (LevelOutcome* level = FindFirst<LevelOutcome>()) level->Win();
}

}  // namespace ym
