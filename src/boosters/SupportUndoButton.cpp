#include "boosters/SupportUndoButton.h"

#include <algorithm>
#include <vector>

#include "elements/RailcarBomb.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

void SupportUndoButton::OnCreate() {
    SupportButton::OnCreate();
    RailBranch::historyChanged().Add<&SupportUndoButton::OnHistoryChanged>(this);
}

void SupportUndoButton::OnHistoryChanged() {
    // Like a lookup of the loaded scenes, an inactive button is left as it is.
    if (sceneObject().activeInHierarchy()) Refresh();
}

int32_t SupportUndoButton::GetQuantity() {
    return User::data().undo;
}

void SupportUndoButton::Buy() {
    BuyInto(User::data().undo);
}

void SupportUndoButton::Refresh() {
    SupportButton::Refresh();
    if (Button* button = GetComponent<Button>())
        button->setInteractable(!RailBranch::railCarHistory().empty());
}

void SupportUndoButton::Use() {
    auto& history = RailBranch::railCarHistory();
    if (history.empty()) return;
    RailBranch::DeselectRailcars();
    const std::vector<Ref<Railcar>> entry = history.back();
    // The input lock is held until the first railcar that really drives back has stopped. When the
    // entry's first railcar is skipped or cannot move, the next one that moves holds it; when none
    // moves, nothing would ever release it, so it is not kept.
    Railcar* holder = nullptr;
    struct Return {
        Railcar* railcar;
        RailBranch* branch;
        std::size_t rail;  // the index of the rail it drives back to, in that branch
    };
    std::vector<Return> returns;
    for (const Ref<Railcar>& ref : entry) {
        Railcar* railcar = ref.get();
        if (!railcar) continue;
        auto& rails = railcar->historyRails();
        if (rails.size() < 2) continue;
        rails.pop_back();
        Rail* target = rails.back().get();
        RailBranch* branch = target ? target->GetBranch() : nullptr;
        if (!branch) continue;
        // One that cannot drive back (a closed barrier now in the way) stays listed where it
        // stands, so that nothing is sent onto its rail.
        if (!railcar->StartMove(target, false)) continue;
        const auto& branchRails = branch->rails();
        const auto at = std::find(branchRails.begin(), branchRails.end(), target);
        returns.push_back({railcar, branch, static_cast<std::size_t>(at - branchRails.begin())});
        if (!holder) {
            holder = railcar;
            railcar->onStopMove.Add<&SupportUndoButton::OnRailcarStopMove>(this);
        }
        RailBranch::lockControl() = true;
    }
    // The entry lists the run from the open end inwards; a branch lists its railcars from the head,
    // railcar i on rail i. Handing them back head side first keeps that order on both branches.
    std::stable_sort(returns.begin(), returns.end(),
                     [](const Return& a, const Return& b) { return a.rail < b.rail; });
    for (const Return& r : returns) r.branch->AddRailcar(r.railcar, false);
    if (!holder) RailBranch::lockControl() = false;
    history.pop_back();
    UpTurn();
    SpendOne(User::data().undo);
}

void SupportUndoButton::OnRailcarStopMove(Railcar& railcar) {
    RailBranch::lockControl() = false;
    railcar.onStopMove.Remove<&SupportUndoButton::OnRailcarStopMove>(this);
}

void SupportUndoButton::UpTurn() {
    for (RailcarBomb* bomb : FindAll<RailcarBomb>()) bomb->UpTurn();
}

}  // namespace ym
