// The tap rules: selecting the run at a branch's open end, sending it to another branch, revealing
// what the run uncovers, the move history, and what a branch does when a railcar of a move stops.
#include <algorithm>
#include <string>

#include "elements/RailcarLock.h"
#include "feedback/HapticManager.h"
#include "feedback/Tutorial.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

namespace {
void PlaySound(Component& on) {
    if (AudioSource* sound = on.GetComponent<AudioSource>()) sound->Play();
}

// Drops what can no longer be sent: destroyed railcars, and railcars that no longer stand (those of
// a departing train).
void PruneSelection() {
    auto& selection = RailBranch::selectedRailCars();
    selection.erase(
        std::remove_if(selection.begin(), selection.end(),
                       [](const Ref<Railcar>& r) { return !r || r->state() != Railcar::State::STOP; }),
        selection.end());
}

const std::string kUnlockEffect = "Railcar unlock effect";

// The clip that a lock's opening and a reveal play on the railcar. Picking the railcar up would
// replace it: cut before its event, an unlocked railcar never lets its branch leave; cut after, the
// pop keeps its swollen pose.
bool PlaysUnlockEffect(const Railcar& railcar) {
    const Animation* animation = railcar.GetComponent<Animation>();
    return animation && animation->IsPlaying(kUnlockEffect);
}
}  // namespace

void RailBranch::OnTap() {
    // A disabled branch takes no taps, also when its locomotive passes one on.
    if (!enabled()) return;
    PruneSelection();
    // "Start over" re-evaluates the rules within the same tap, at most once: the second round
    // selects on this branch (the selection was emptied) or sends the trimmed selection.
    for (int round = 0; round < 4; ++round) {
        if (lockControl()) return;
        if (Tutorial::IsCarMoving()) return;
        if (RailBranch* mustTap = Tutorial::TutorialGetMustTapBranch(); mustTap && mustTap != this) return;
        if (selectedRailCars().empty()) {
            SelectOnThisBranch();
            return;
        }
        Railcar* first = selectedRailCars().front().get();
        if (first->railBranch() == this) {
            DeselectRailcars();
            return;
        }
        if (!m_Railcars.empty() && m_Railcars.back() &&
            m_Railcars.back()->railcarColor() != first->railcarColor()) {
            DeselectRailcars();
            continue;
        }
        const int free = FreeRails();
        if (free >= static_cast<int>(selectedRailCars().size())) {
            SendSelection();
            return;
        }
        while (static_cast<int>(selectedRailCars().size()) > std::max(free, 0)) DeselectLastRailcar();
    }
}

int RailBranch::FreeRails() const {
    return static_cast<int>(m_Rails.size()) - static_cast<int>(m_Railcars.size());
}

void RailBranch::SelectOnThisBranch() {
    if (m_Railcars.empty()) return;
    for (const Ref<Railcar>& r : m_Railcars)
        if (!r || r->state() != Railcar::State::STOP) return;

    const ElementColor color = m_Railcars.back()->railcarColor();
    Railcar* stoppedAt = nullptr;
    for (auto it = m_Railcars.rbegin(); it != m_Railcars.rend(); ++it) {
        Railcar* railcar = it->get();
        const bool takeable = railcar->railcarColor() == color &&
                              railcar->colorState() == Railcar::ColorState::Shown &&
                              !railcar->railcarLock() && !PlaysUnlockEffect(*railcar);
        if (!takeable) {
            stoppedAt = railcar;
            break;
        }
        railcar->SetOutline(true);
        selectedRailCars().emplace_back(railcar);
        if (selectedRailCars().size() == 1) {
            Tutorial::TutorialSelectBranch(this);
            PlaySound(*this);
            HapticManager::VibrateOne();
        }
    }
    // The walk stopped at a railcar of the run's colour that is shown: it stopped because of its lock.
    if (stoppedAt && stoppedAt->railcarColor() == color &&
        stoppedAt->colorState() == Railcar::ColorState::Shown)
        if (RailcarLock* lock = stoppedAt->railcarLock()) lock->Shake();
}

void RailBranch::SendSelection() {
    for (const Ref<Railcar>& r : selectedRailCars()) r->setIsFirstCar(false);
    selectedRailCars().front()->setIsFirstCar(true);
    RailBranch* source = selectedRailCars().front()->railBranch();

    bool moved = false;
    bool firstStarted = false;
    while (!selectedRailCars().empty()) {
        Railcar* railcar = selectedRailCars().front().get();
        Rail* targetRail = m_Railcars.size() < m_Rails.size() ? m_Rails[m_Railcars.size()].get() : nullptr;
        if (!targetRail || !railcar->StartMove(targetRail, true)) {
            DeselectRailcars();
            moved = false;
            break;
        }
        if (!firstStarted) {
            firstStarted = true;
            if (source) {
                // Reveal the hidden railcars of one colour directly behind the departing run; the
                // departing railcars are still listed in the source at this point.
                const auto& cars = source->m_Railcars;
                int k = static_cast<int>(cars.size()) - static_cast<int>(selectedRailCars().size()) - 1;
                if (k >= 0) {
                    const ElementColor hidden = cars[static_cast<std::size_t>(k)]->railcarColor();
                    while (k >= 0) {
                        Railcar* behind = cars[static_cast<std::size_t>(k)].get();
                        if (behind->colorState() != Railcar::ColorState::Hidden ||
                            behind->railcarColor() != hidden)
                            break;
                        if (Animation* animation = behind->GetComponent<Animation>())
                            animation->Play(kUnlockEffect);
                        PickUpPassengers(behind);
                        --k;
                    }
                }
            }
            railCarHistory().push_back(selectedRailCars());
            Tutorial::TutorialStartMove(railcar);
            PlaySound(*this);
            HapticManager::VibrateOne();
            historyChanged().Invoke();
        }
        AddRailcar(railcar, true);
        selectedRailCars().erase(selectedRailCars().begin());
        moved = true;
    }
    if (MeshRenderer* area = m_Area.get())
        if (Animation* animation = area->GetComponent<Animation>())
            animation->Play(moved ? "AreaGreen" : "AreaRed");
}

void RailBranch::DeselectLastRailcar() {
    if (selectedRailCars().empty()) return;
    if (Railcar* last = selectedRailCars().back().get()) last->SetOutline(false);
    selectedRailCars().pop_back();
}

void RailBranch::DeselectRailcars() {
    while (!selectedRailCars().empty()) DeselectLastRailcar();
}

void RailBranch::AddRailcar(Railcar* railcar, bool checkOnStop) {
    if (!railcar) return;
    if (RailBranch* current = railcar->railBranch()) current->RemoveRailcar(railcar);
    m_Railcars.emplace_back(railcar);
    railcar->setRailBranch(this);
    if (checkOnStop) railcar->onStopMove.Add<&RailBranch::OnRailcarStopMove>(this);
    UpdateRailsState();
}

void RailBranch::RemoveRailcar(Railcar* railcar) {
    auto it = std::find_if(m_Railcars.begin(), m_Railcars.end(),
                           [railcar](const Ref<Railcar>& r) { return r.get() == railcar; });
    if (it == m_Railcars.end()) return;
    m_Railcars.erase(it);
    railcar->onStopMove.Remove<&RailBranch::OnRailcarStopMove>(this);
    railcar->setRailBranch(nullptr);
    // Marked by count, not by the index the railcar had: after a railcar leaves from inside the
    // run, the first c rails must still read FILLED, which every later send relies on.
    UpdateRailsState();
}

void RailBranch::OnRailcarStopMove(Railcar& railcar) {
    PickUpPassengers(&railcar);
    bool run = false;
    if (TrailRunCondition()) {
        if (CheckAllCarsNoLock()) {
            StopFire();
            run = true;
        } else {
            ShakeLocks();
        }
    }
    if (CheckAllCarsStopped()) DownTurn();
    if (run) StartRoutine(TrainRun());
}

bool RailBranch::CheckAllCarsSameColor() const {
    for (std::size_t i = 1; i < m_Railcars.size(); ++i)
        if (m_Railcars[i]->railcarColor() != m_Railcars[i - 1]->railcarColor()) return false;
    return true;
}

bool RailBranch::CheckAllCarsNoLock() const {
    return std::none_of(m_Railcars.begin(), m_Railcars.end(),
                        [](const Ref<Railcar>& r) { return r->railcarLock(); });
}

bool RailBranch::CheckAllCarsNotHidden() const {
    return std::none_of(m_Railcars.begin(), m_Railcars.end(),
                        [](const Ref<Railcar>& r) { return r->colorState() == Railcar::ColorState::Hidden; });
}

bool RailBranch::CheckAllCarsStopped() const {
    return std::all_of(m_Railcars.begin(), m_Railcars.end(),
                       [](const Ref<Railcar>& r) { return r->state() == Railcar::State::STOP; });
}

void RailBranch::ClearHistory() {
    for (Railcar* railcar : FindAll<Railcar>()) railcar->historyRails().clear();
    railCarHistory().clear();
    historyChanged().Invoke();
}

}  // namespace ym
