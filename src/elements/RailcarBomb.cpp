/*
 * Counts a bomb's turns down while its fire burns and ends the level when they run out. The active
 * state of the fire object is what tells whether the bomb is live, so StopFire also stops the
 * count. The blast throws railcars, locomotives, passengers and barriers about, then reports the
 * loss.
 */
#include "elements/RailcarBomb.h"

#include <string>

#include "elements/Barrier.h"
#include "elements/Passenger.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Trace.h"
#include "platform/ui/Text.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "track/LevelOutcome.h"
#include "track/RailBranch.h"

namespace ym {

namespace {
constexpr float kBlastStrength = 100.0f;
constexpr float kBlastRadius = 40.0f;
}  // namespace

bool RailcarBomb::burning() const {
    return m_Fire && m_Fire->activeInHierarchy();
}

void RailcarBomb::RefreshText() {
    if (Text* text = m_TurnText.get()) text->setText(std::to_string(m_Turn));
}

// The undo booster calls this on the bombs it finds, to give back a turn.
void RailcarBomb::UpTurn() {
    m_Turn += 1;
    RefreshText();
}

void RailcarBomb::StopFire() {
    if (m_Fire) m_Fire->SetActive(false);
    if (m_Clock) m_Clock->SetActive(false);
}

void RailcarBomb::DownTurn() {
    if (!burning()) return;
    m_Turn -= 1;
    RefreshText();
    // From 2 the count drops to 1 and play goes on; from 1 it drops to 0 and the bomb explodes.
    if (m_Turn > 0) return;

    if (Trace::enabled()) Trace::Record("explosion", sceneObject().name(), "");
    if (SceneObject* explosion = m_Explosion.get()) {
        // Detached first, so that the effect outlives the bomb object destroyed below.
        explosion->SetParent(nullptr, true);
        explosion->SetActive(true);
    }
    Explosion<Railcar>();
    Explosion<Locomotive>();
    Explosion<Passenger>();
    Explosion<Barrier>();
    for (RailBranch* branch : FindAll<RailBranch>()) branch->setEnabled(false);
    if (LevelOutcome* level = FindFirst<LevelOutcome>()) level->Lose();
    Destroy(&sceneObject());
}

template <class T>
void RailcarBomb::Explosion() {
    const Vec3 centre = sceneObject().position();
    for (T* element : FindAll<T>()) {
        SceneObject& object = element->sceneObject();
        Rigidbody* body = object.GetOrAddComponent<Rigidbody>();
        BoxCollider* box = object.GetOrAddComponent<BoxCollider>();
        // The box may have been a disabled or trigger collider; it is made solid so that the
        // thrown objects can collide.
        box->setEnabled(true);
        box->setIsTrigger(false);
        body->AddExplosionForce(kBlastStrength, centre, kBlastRadius, 0.0f, Rigidbody::ForceMode::Force);
    }
}

}  // namespace ym
