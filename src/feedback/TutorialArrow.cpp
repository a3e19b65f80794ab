/*
 * Works out, after the frame's updates, where the tutorial's arrow stands. It reads the branch to
 * tap from the tutorial and the last rail of that branch, and measures outward from there.
 */
#include "feedback/TutorialArrow.h"

#include "feedback/Tutorial.h"
#include "platform/core/SceneObject.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

void TutorialArrow::OnLateUpdate() {
    SceneObject& self = sceneObject();
    const Tutorial* tutorial = m_Tutorial.get();
    RailBranch* branch = tutorial && !tutorial->carMoving() ? tutorial->GetMustTapBranch() : nullptr;
    const Rail* openEnd = branch && !branch->rails().empty() ? branch->rails().back().get() : nullptr;
    if (!openEnd) {
        // With no branch, no rails or a moving car, the arrow returns to its parent's origin.
        self.setLocalPosition(Vec3(0.0f));
        return;
    }
    // The open-end rail's centre is a rail length from the open end, along the siding.
    const Vec3 head = branch->sceneObject().position();
    Vec3 along = head - openEnd->sceneObject().position();
    along.y = 0.0f;
    const float length = glm::length(along);
    // When both centres coincide there is no direction to normalise, so +z is used to avoid
    // dividing by zero.
    const Vec3 inward = length > 1e-4f ? along / length : Vec3(0.0f, 0.0f, 1.0f);
    // With the rail at z = 0 and the head at z = 4, inward is +z and the arrow lands at z = -2.8:
    // one unit to the open end, then kAhead.
    Vec3 at = openEnd->sceneObject().position() - inward * (1.0f + kAhead);
    at.y = 0.0f;
    self.setPosition(at);
}

}  // namespace ym
