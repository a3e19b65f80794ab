#pragma once

#include <vector>

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class BoxCollider;
class RailJoint;
class SceneObject;

// A coloured gate across the meeting point of two rails. While it is closed its two joints do not
// communicate, so no path leads through it.
class Barrier : public Component {
public:
    enum class State { Close = 0, Open = 1 };

    // Level data.
    ElementColor m_BarrierColor = ElementColor::Blue;
    Ref<Animation> m_Animation;  // "BarrierOpen", "BarrierClose", "BarrierShake"
    Ref<SceneObject> m_CrossPoint;
    std::vector<Ref<RailJoint>> m_RailJoints;  // only exactly two have an effect

    ElementColor color() const { return m_BarrierColor; }
    State state() const { return m_State; }

    // Collects its joints at the cross point (unless given two or more) and cuts them apart.
    void OnStart() override;
    void OnTriggerEnter(BoxCollider& other) override;

    void Open();
    void Close();
    void Shake();
    void CommunicateJoints();
    void DiscommunicateJoints();
    // Cuts the joints apart again when closed (after the graph has been rebuilt).
    void RevertJointCommunication();
    bool ContainJoint(const RailJoint* joint) const;

private:
    void PlayClip(const char* name);

    State m_State = State::Close;
};

}  // namespace ym
