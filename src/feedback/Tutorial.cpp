/*
 * Steps through paired lists of branches, with m_CurrentBranch as the step and m_State as the half
 * of it being shown. Selecting the step's from-branch turns the pointer to its to-branch; starting
 * the move hides the pointer, and the railcar's stop event brings up the next step. The static
 * gates look the tutorial up on each call, so they also work in levels without one.
 */
#include "feedback/Tutorial.h"

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "railcar/Railcar.h"
#include "track/RailBranch.h"

namespace ym {

namespace {
// Outside the view.
constexpr Vec3 kHiddenPosition{100.0f, 0.0f, 0.0f};
}  // namespace

Tutorial* Tutorial::Find() {
    return FindFirst<Tutorial>();
}

RailBranch* Tutorial::TutorialGetMustTapBranch() {
    Tutorial* t = Find();
    return t ? t->GetMustTapBranch() : nullptr;
}

bool Tutorial::IsCarMoving() {
    Tutorial* t = Find();
    return t && t->m_CarMoving;
}

void Tutorial::TutorialSelectBranch(RailBranch* railBranch) {
    if (Tutorial* t = Find()) t->SelectBranch(railBranch);
}

void Tutorial::TutorialStartMove(Railcar* railcar) {
    if (Tutorial* t = Find()) t->StartMove(railcar);
}

const std::vector<Ref<RailBranch>>& Tutorial::CurrentList() const {
    return m_State == State::To ? m_ToBranches : m_FromBranches;
}

RailBranch* Tutorial::GetMustTapBranch() const {
    // Past the last step there is no branch to insist on, so null is returned.
    const auto& list = CurrentList();
    if (m_CurrentBranch < static_cast<int>(list.size()))
        return list[static_cast<std::size_t>(m_CurrentBranch)].get();
    return nullptr;
}

void Tutorial::SelectBranch(RailBranch* railBranch) {
    if (m_CurrentBranch >= static_cast<int>(m_FromBranches.size())) return;
    // Any other branch, or null, turns the pointer back to the from-branch, so a dropped selection
    // restarts the step.
    m_State = m_FromBranches[static_cast<std::size_t>(m_CurrentBranch)].get() == railBranch ? State::To
                                                                                            : State::From;
    Show();
}

void Tutorial::StartMove(Railcar* railcar) {
    if (m_CurrentBranch >= static_cast<int>(m_ToBranches.size()) || !railcar) return;
    Hide();
    // The step advances when this railcar stops, not when it sets off.
    railcar->onStopMove.Add<&Tutorial::OnRailcarStopMove>(this);
    m_CarMoving = true;
}

void Tutorial::OnRailcarStopMove(Railcar& railcar) {
    // Unsubscribed first, or a later stop of the same railcar would advance the script again.
    railcar.onStopMove.Remove<&Tutorial::OnRailcarStopMove>(this);
    m_CarMoving = false;
    m_CurrentBranch += 1;
    m_State = State::From;
    Show();
}

void Tutorial::Next() {
    // From step 0, successive calls give To of step 0, then From of step 1.
    if (m_State == State::To) {
        m_CurrentBranch += 1;
        m_State = State::From;
    } else {
        m_State = State::To;
    }
    Show();
}

void Tutorial::Show() {
    const auto& list = CurrentList();
    if (m_CurrentBranch >= static_cast<int>(list.size())) {
        Hide();
        return;
    }
    if (RailBranch* branch = list[static_cast<std::size_t>(m_CurrentBranch)].get())
        sceneObject().setPosition(branch->sceneObject().position());
}

void Tutorial::Hide() {
    sceneObject().setPosition(kHiddenPosition);
}

}  // namespace ym
