#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Prefab.h"
#include "track/BranchControl.h"

namespace ym {

class BoxCollider;
class Locomotive;
class MeshRenderer;
class Rail;
class Railcar;
class SceneObject;

// One siding of the yard: a straight row of rails with its locomotive at the head end. Its rails and
// railcars are kept in branch order: index 0 nearest the head, the highest index at the open end, and
// railcar i stands on rail i.
//
// The class is split over several sources by concern:
//   RailBranch.cpp            assembly at start and growth by a straight rail
//   RailBranchTaps.cpp        the tap rules, the selection and the move history
//   RailBranchDeparture.cpp   the complete train's departure
//   RailBranchPassengers.cpp  boarding
//   RailBranchLocks.cpp       locks and bombs on the branch's railcars
class RailBranch : public Component {
public:
    // Level data.
    Ref<SceneObject> m_Head;           // reference point at the locomotive end
    Ref<Locomotive> m_Locomotive;      // none: the branch never sends a train out
    Ref<MeshRenderer> m_Area;          // tap-area highlight; its object holds "AreaGreen" and "AreaRed"
    PrefabRef m_StraightRailTemplate;  // copied by AddStraightRail

    // Shared by every branch of the level, and gone with it (BranchControl).
    static bool& lockControl() { return BranchControl::Current().lockControl; }
    static std::vector<Ref<Railcar>>& selectedRailCars() { return BranchControl::Current().selectedRailCars; }
    static std::vector<std::vector<Ref<Railcar>>>& railCarHistory() {
        return BranchControl::Current().railCarHistory;
    }
    // Raised when a move is recorded and when the history is cleared (the undo buttons listen).
    static Delegate<>& historyChanged() { return BranchControl::Current().historyChanged; }

    const std::vector<Ref<Rail>>& rails() const { return m_Rails; }
    const std::vector<Ref<Railcar>>& railcars() const { return m_Railcars; }
    Locomotive* locomotive() const { return m_Locomotive.get(); }

    void OnStart() override;
    // The tap handler (also run by the branch's locomotive when it is tapped).
    void OnTap() override;

    // --- Assembly and growth ---
    // Grows the branch by one straight rail on the side `direction` (1 or -1) chooses; false when
    // it already has 4 rails or more, or while the last growth's rail has not been collected yet.
    bool AddStraightRail(int direction = 1);
    // True from a growth until its new rail is in the rail list (one physics step later).
    bool isGrowing() const { return m_Growing; }
    // Marks rail i FILLED when a railcar stands on it, else EMPTY.
    void UpdateRailsState();

    // --- Tap rules and move history ---
    static void DeselectRailcars();
    static void DeselectLastRailcar();
    // Makes this branch the railcar's branch, at the open end.
    void AddRailcar(Railcar* railcar, bool checkOnStop = true);
    void RemoveRailcar(Railcar* railcar);
    // The stop handler that AddRailcar registers on a railcar's onStopMove.
    void OnRailcarStopMove(Railcar& railcar);
    bool CheckAllCarsSameColor() const;
    bool CheckAllCarsNoLock() const;
    bool CheckAllCarsNotHidden() const;
    bool CheckAllCarsStopped() const;
    // Forgets every move: the railcars' rail histories and the move history.
    static void ClearHistory();

    // --- Departure ---
    // Whether the branch is a complete train.
    bool TrailRunCondition() const;
    // Starts the departure when the branch is complete.
    void CheckTrainRun();

    // --- Passengers ---
    void PickUpPassengers(Railcar* railcar);

    // --- Locks and bombs ---
    void ShakeLocks();
    void StopFire();
    void DownTurn();

private:
    Routine CoStart();
    Routine CoFindRails();
    void SetSize(int size, int direction = 1);
    void FindRails();
    void FindRailcars();
    void SetupRailcars();
    void SetupLocomotive();
    static bool IsInsideBox(const SceneObject& t, const BoxCollider& box);
    int SortByDistanceToHead(const Rail& a, const Rail& b) const;
    int SortCarByDistanceToHead(const Railcar& a, const Railcar& b) const;
    float DistanceToHead(const SceneObject& t) const;

    void SelectOnThisBranch();
    void SendSelection();
    int FreeRails() const;

    Routine TrainRun();

    std::vector<Ref<Rail>> m_Rails;
    std::vector<Ref<Railcar>> m_Railcars;
    bool m_Growing = false;
};

}  // namespace ym
