#pragma once

#include <cstdint>
#include <vector>

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace ym {

class Barrier;
class MeshRenderer;
class Rail;
class RailBranch;
class RailJoint;
class RailcarBomb;
class RailcarKey;
class RailcarLock;
class SceneObject;

// One coloured wagon. It finds its way over the track to a target rail (path finding), drives there
// along path points with an accelerate-cruise-brake profile, stops with a bump and reports the stop.
class Railcar : public Component {
public:
    enum class State { STOP = 0, MOVE_FASTER = 1, MOVE_LINEAR = 2, MOVE_SLOWER = 3, COMPLETED = 4 };
    enum class ColorState { Shown = 0, Hidden = 1 };
    using OnStopMoveDelegate = Delegate<Railcar&>;

    // Called at every stop with this railcar, in subscription order.
    OnStopMoveDelegate onStopMove;

    // Level data.
    Ref<SceneObject> m_FrontWheel;
    Ref<SceneObject> m_BackWheel;
    float m_MaxSpeed = 20.0f;      // units per second; 0 or less never moves
    float m_MinSpeed = 2.0f;       // lowest speed while moving
    float m_Acceleration = 40.0f;  // for speeding up and for braking
    ElementColor m_RailcarColor = ElementColor::Blue;
    Ref<SceneObject> m_PassengerPoint;
    Ref<SceneObject> m_QuestionMark;
    MaterialRef m_BlackMaterial;
    Ref<MeshRenderer> m_MeshRenderer;  // slot 0 shows the colour
    ColorState m_ColorState = ColorState::Shown;
    Ref<RailcarLock> m_Lock;
    Ref<RailcarKey> m_Key;
    Ref<RailcarBomb> m_Bomb;
    Ref<SceneObject> m_Chains;

    void OnCreate() override;
    void OnUpdate() override;

    // Properties.
    RailBranch* railBranch() const { return m_RailBranch.get(); }
    void setRailBranch(RailBranch* branch) { m_RailBranch = branch; }
    ElementColor railcarColor() const { return m_RailcarColor; }
    void setRailcarColor(ElementColor c) { m_RailcarColor = c; }
    SceneObject* passengerPoint() const { return m_PassengerPoint.get(); }
    void setPassengerPoint(SceneObject* p) { m_PassengerPoint = p; }
    ColorState colorState() const { return m_ColorState; }
    // Hidden shows the black material and the question mark; Shown the own colour.
    void setColorState(ColorState state);
    RailcarLock* railcarLock() const { return m_Lock.get(); }
    void setRailcarLock(RailcarLock* lock) { m_Lock = lock; }
    RailcarKey* railcarKey() const { return m_Key.get(); }
    RailcarBomb* bomb() const { return m_Bomb.get(); }
    void setBomb(RailcarBomb* bomb) { m_Bomb = bomb; }
    const std::vector<Ref<Rail>>& historyRails() const { return m_HistoryRails; }
    std::vector<Ref<Rail>>& historyRails() { return m_HistoryRails; }
    State state() const { return m_State; }
    void setState(State state) { m_State = state; }
    bool isFirstCar() const { return m_IsFirstCar; }
    void setIsFirstCar(bool first) { m_IsFirstCar = first; }
    Rail* targetRail() const { return m_TargetRail.get(); }
    float speed() const { return m_Speed; }
    float totalDistance() const { return m_TotalDistance; }
    float currentDistance() const { return m_CurrentDistance; }
    float slowDistance() const { return m_SlowDistance; }
    SceneObject* leadingWheel() const { return m_Wheel.get(); }
    const std::vector<Ref<SceneObject>>& paths() const { return m_Paths; }
    const std::vector<Ref<RailJoint>>* finalJoints() const {
        return m_HasFinalJoints ? &m_FinalJoints : nullptr;
    }

    // --- Path finding ---
    // Finds the way to targetRail and starts driving; false when the railcar cannot go there.
    bool StartMove(Rail* targetRail, bool saveToHistory = true);

    // --- Motion and look ---
    void StopMove();
    void SetOutline(bool outline);
    void PlayMovingAnimation();
    // True when every active railcar of the level stands (STOP).
    static bool CheckAllCarsStop();
    // Releases the key as the railcar's train sets off.
    void OnStartRunWithLocomotive();
    // Run by the reveal and unlock clips: shows the railcar and lets its branch depart.
    void OnUnlockEvent();

private:
    enum class ResultList { Final, OpenBarrier };
    // Where the last search ended: still going, at the target, or stopped by a joint met twice.
    enum class Search { Running, Found, Loop };

    bool FindPathAndMove(Rail* startRail, bool saveToHistory);
    void FindJointPath(Rail* startRail, ResultList result);
    // One step of the search; the joints of `exceptRail` (the rail being left) are not stepped to.
    void RecursiveFindPath(RailJoint* joint, ResultList result, const Rail* exceptRail);
    // Turns the route into m_Paths and chooses the leading wheel.
    void FindPathToTargetRail();
    float GetTotalDistance(const std::vector<Ref<SceneObject>>& path) const;
    template <class T>
    T* FindGameElementAtSamePosition() const;

    void UpdateSpeed(float acceleration, float deltaTime);
    void Move(SceneObject& wheel, float deltaTime);
    void SetPositionByWheel(const SceneObject& wheel, const Vec3& wheelPosition);

    Ref<RailBranch> m_RailBranch;
    Ref<Rail> m_TargetRail;
    std::vector<Ref<Rail>> m_HistoryRails;
    State m_State = State::STOP;
    std::vector<Ref<RailJoint>> m_FinalJoints;
    bool m_HasFinalJoints = false;  // none before the first search
    std::vector<Ref<RailJoint>> m_OpenBarrierJoints;
    bool m_HasOpenBarrierJoints = false;
    std::vector<Ref<RailJoint>> m_Joints;     // the search's working stack
    std::vector<Ref<RailJoint>> m_EndJoints;  // dead ends met by the last search
    std::vector<Barrier*> m_Barriers;         // the level's barriers during a move start; kept for its room
    Search m_Search = Search::Running;
    static uint64_t s_SearchNumber;  // numbers every railcar's searches, for the joints' marks
    std::vector<Ref<SceneObject>> m_Paths;
    Ref<SceneObject> m_Wheel;
    int m_NextPointIndex = 0;
    float m_Speed = 0.0f;
    float m_TotalDistance = 0.0f;
    float m_CurrentDistance = 0.0f;
    float m_SlowDistance = 0.0f;
    MaterialRef m_RailcarMaterial;
    std::vector<MaterialRef> m_SharedMaterials;
    bool m_IsFirstCar = false;
};

}  // namespace ym
