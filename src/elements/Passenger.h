#pragma once

#include <vector>

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"

namespace ym {

class ParticleSystem;
class Rail;
class Railcar;
class SceneObject;

// A passenger waiting beside a rail. When a railcar of its colour comes to rest on that rail, it
// walks into it, shrinks into it and pays a coin that flies to the coin counter.
class Passenger : public Component {
public:
    enum class State { Idle = 0, WaveHand = 1, Walk = 2, GiveMoney = 3, Rest = 4 };

    // Level data.
    ElementColor m_Color = ElementColor::Blue;
    Ref<Rail> m_Rail;  // looked up at start when absent
    float m_Speed = 5.0f;
    Ref<SceneObject> m_Money;  // the coin: an inactive child with a Money component
    std::vector<Ref<ParticleSystem>> m_AngryEffect;

    ElementColor color() const { return m_Color; }
    void setColor(ElementColor c) { m_Color = c; }
    Rail* rail() const { return m_Rail.get(); }
    void setRail(Rail* rail) { m_Rail = rail; }
    State state() const { return m_State; }
    Railcar* railcar() const { return m_RailCar.get(); }

    void OnStart() override;
    void OnUpdate() override;

    // Boards `railcar`; accepted only while the passenger waits.
    void WalkInto(Railcar* railcar);
    // Plays one of the angry effects.
    void Angry();
    // A new wave delay: 6 or 7 seconds.
    void ResetTime();

private:
    Routine CoStart();
    void SetTrigger(const char* trigger);

    State m_State = State::Idle;
    Ref<Railcar> m_RailCar;
    Vec3 m_MoneyTargetPoint{0.0f};
    float m_Time = 0.0f;
    float m_WaveHandTime = 0.0f;
    float m_MoneyTime = 0.0f;
};

}  // namespace ym
