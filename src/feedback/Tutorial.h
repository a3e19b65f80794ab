#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class RailBranch;
class Railcar;

// A scripted list of moves, each from one branch to another. While a step is left it points at the
// branch to tap next, admits taps on that branch only, and blocks every tap while the step's railcar
// drives. The pointer is the tutorial's own object.
class Tutorial : public Component {
public:
    enum class State { From = 0, To = 1 };

    // Level data, one entry per step in each.
    std::vector<Ref<RailBranch>> m_FromBranches;
    std::vector<Ref<RailBranch>> m_ToBranches;

    // The gates of the tap rules: the level's tutorial answers; without one, the neutral answer.
    static RailBranch* TutorialGetMustTapBranch();
    static bool IsCarMoving();
    static void TutorialSelectBranch(RailBranch* railBranch);
    static void TutorialStartMove(Railcar* railcar);

    void OnStart() override { Show(); }

    RailBranch* GetMustTapBranch() const;
    void SelectBranch(RailBranch* railBranch);
    void StartMove(Railcar* railcar);
    void OnRailcarStopMove(Railcar& railcar);
    // Advances the script by one half-step without a move.
    void Next();
    void Show();
    void Hide();

    int currentBranch() const { return m_CurrentBranch; }
    State state() const { return m_State; }
    bool carMoving() const { return m_CarMoving; }

private:
    static Tutorial* Find();
    const std::vector<Ref<RailBranch>>& CurrentList() const;

    int m_CurrentBranch = 0;
    State m_State = State::From;
    bool m_CarMoving = false;
};

}  // namespace ym
