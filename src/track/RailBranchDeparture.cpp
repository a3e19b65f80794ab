// The departure of a complete train behind the branch's locomotive.

#include <algorithm>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Trace.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "track/LevelOutcome.h"
#include "track/RailBranch.h"

namespace ym {

bool RailBranch::TrailRunCondition() const {
    if (!m_Locomotive) return false;
    if (m_Railcars.size() != m_Rails.size()) return false;
    if (!CheckAllCarsStopped()) return false;
    if (!CheckAllCarsSameColor()) return false;
    return CheckAllCarsNotHidden();
}

void RailBranch::CheckTrainRun() {
    if (TrailRunCondition()) StartRoutine(TrainRun());
}

Routine RailBranch::TrainRun() {
    Locomotive* locomotive = m_Locomotive.get();
    if (!locomotive) co_return;
    // While the locomotive is still out with the previous train, the railcars stay as they are
    // (standing, selectable): the locomotive checks the branch again when it is back and takes
    // them then. Marking them completed now would strand them for good.
    if (locomotive->state() != Locomotive::State::IDLE) co_return;

    // A selected run of this branch becomes part of the train: left selected, a tap would send
    // railcars that are already hung on the locomotive.
    const auto& selection = selectedRailCars();
    if (std::any_of(selection.begin(), selection.end(),
                    [this](const Ref<Railcar>& r) { return r && r->railBranch() == this; }))
        DeselectRailcars();
    for (const Ref<Railcar>& railcar : m_Railcars)
        if (railcar) railcar->setState(Railcar::State::COMPLETED);
    co_await Seconds(0.5);

    if (LevelOutcome* level = FindFirst<LevelOutcome>(); level && level->lost()) co_return;
    locomotive = m_Locomotive.get();
    if (!locomotive) co_return;

    for (const Ref<Railcar>& railcar : m_Railcars) {
        if (!railcar) continue;
        railcar->sceneObject().SetParent(&locomotive->sceneObject(), true);
        railcar->PlayMovingAnimation();
    }
    while (!m_Railcars.empty()) {
        Ref<Railcar> first = m_Railcars.front();
        if (!first) {
            m_Railcars.erase(m_Railcars.begin());
            continue;
        }
        first->OnStartRunWithLocomotive();
        RemoveRailcar(first.get());
    }
    UpdateRailsState();
    if (Trace::enabled()) Trace::Record("departure", sceneObject().name(), locomotive->sceneObject().name());
    locomotive->Run();
    ClearHistory();
}

}  // namespace ym
