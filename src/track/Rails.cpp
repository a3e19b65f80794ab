/*
 * Rebuilds the joint graph from scratch: the lists are emptied, then filled from rail membership
 * and from position.
 */
#include "track/Rails.h"

#include "platform/core/Find.h"
#include "platform/math/Math.h"
#include "track/Rail.h"
#include "track/RailJoint.h"

namespace ym {

void Rails::Communicate() {
    const std::vector<RailJoint*> joints = FindAll<RailJoint>();
    for (RailJoint* j : joints) j->ClearCommunication();
    for (RailJoint* a : joints) {
        if (Rail* rail = a->rail()) {
            const std::vector<RailJoint*> except{a};
            for (RailJoint* own : rail->GetJoints(&except)) a->AddCommunicate(own);
        }
        const Vec3 pa = a->sceneObject().position();
        // Every ordered pair is compared, so two joints on one spot each list the other although a
        // single AddCommunicate works one way.
        for (RailJoint* b : joints) {
            if (b == a) continue;
            if (math::Distance(pa, b->sceneObject().position()) < math::kSameSpot) a->AddCommunicate(b);
        }
    }
}

}  // namespace ym
