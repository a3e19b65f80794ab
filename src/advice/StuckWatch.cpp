#include "advice/StuckWatch.h"

#include <algorithm>

#include "advice/HintHand.h"
#include "advice/StuckNotice.h"
#include "advice/YardIdle.h"
#include "boosters/SupportRailButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "feedback/Tutorial.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "track/RailBranch.h"

namespace ym {

namespace {

constexpr int32_t kPrice = 100;

// Whether a tap on the booster button would use one now or buy one to use.
bool CanUseOrBuy(const Component* booster, int32_t owned) {
    if (!booster || !booster->sceneObject().activeInHierarchy()) return false;
    const Button* button = booster->GetComponent<Button>();
    if (button && !button->interactable()) return false;
    return owned >= 1 || User::data().money >= kPrice;
}

}  // namespace

void StuckWatch::OnCreate() {
    m_Game = FindFirst<Game>();
    if (!m_Rules) return;
    m_Reader = std::make_unique<YardReader>(m_Sidings, m_Railcars);
    m_Search = std::make_unique<SolverSearch>(*m_Rules);
    // All at once here, so that no frame of a search grows its tables.
    m_Search->Reserve(kMaxStates);
    m_Root.assign(static_cast<std::size_t>(m_Rules->stateBytes()), 0);
    m_Read.assign(m_Root.size(), 0);
}

bool StuckWatch::settled() const {
    const Game* game = m_Game.get();
    if (!m_Rules || !game || game->state != Game::State::Play) return true;
    return m_Phase == Phase::Unknown || m_Phase == Phase::Known;
}

bool StuckWatch::ReadYard(SolverState& out, std::string& why) const {
    if (!m_Rules || !m_Reader) {
        why = "the level is beyond what the solver encodes";
        return false;
    }
    return m_Reader->Read(*m_Rules, out, why);
}

void StuckWatch::OnUpdate() {
    const Game* game = m_Game.get();
    if (!m_Rules || !game) return;
    if (game->state != Game::State::Play || !YardIdle::IsIdle(Engine::Current())) {
        if (m_Phase != Phase::Moving) Unsay();
        m_Phase = Phase::Moving;
        m_AtRest = 0.0f;
        return;
    }
    if (m_Phase == Phase::Moving) Look();
    if (m_Phase == Phase::Searching && m_Search->Run(kMovesPerFrame) != SolverSearch::Status::Running)
        Conclude();
    // The hand has played its rounds and gone: the same hint comes again after another quiet spell.
    if (m_Shown.kind != Hint::Kind::None && m_Hand && !m_Hand->shown()) {
        m_Shown = {};
        m_AtRest = 0.0f;
    }
    m_AtRest += Time::deltaTime();
    if (m_AtRest >= kHintDelay && m_Shown.kind == Hint::Kind::None) ShowHint();
}

void StuckWatch::Look() {
    SolverState yard;
    std::string why;
    if (!m_Reader->Read(*m_Rules, yard, why) || !m_Rules->Encode(yard, m_Read.data(), why)) {
        // Nothing to say about a yard the rules do not know, and no verdict of earlier to keep.
        m_HasRoot = false;
        m_Phase = Phase::Unknown;
        return;
    }
    if (m_HasRoot && m_Read == m_Root) {
        // Something moved, but the yard is the same: the verdict stands, or its search goes on.
        m_Phase = m_RootPhase;
        Say();
        return;
    }
    m_Root.swap(m_Read);
    m_HasRoot = true;
    m_Proof = Proof::None;
    m_NextMove.reset();
    m_Winnable.resize(RailBranch::railCarHistory().size(), 0);

    SolverRules::Move moves[SolverRules::kMaxMoves];
    if (m_Rules->IsEmpty(m_Root.data())) {
        m_Phase = m_RootPhase = Phase::Unknown;
    } else if (m_Rules->Moves(m_Root.data(), moves) == 0) {
        m_Phase = m_RootPhase = Phase::Known;
        m_Proof = Proof::NoSend;
        m_Winnable.push_back(0);
        Say();
    } else {
        m_Search->Start(m_Root.data(), kMaxStates);
        m_Phase = m_RootPhase = Phase::Searching;
    }
}

void StuckWatch::Conclude() {
    m_Phase = m_RootPhase = Phase::Known;
    switch (m_Search->status()) {
        case SolverSearch::Status::Solved:
            m_NextMove = m_Search->moves().front();
            m_Winnable.push_back(1);
            break;
        case SolverSearch::Status::Unsolvable:
            m_Proof = Proof::NoWin;
            m_Winnable.push_back(0);
            break;
        case SolverSearch::Status::OutOfBound:
        case SolverSearch::Status::Running:
            m_Phase = m_RootPhase = Phase::Unknown;
            m_Winnable.push_back(0);
            break;
    }
    Say();
}

void StuckWatch::Say() {
    // The boosters are asked each time, since coins may have come (a gift) while the yard stood.
    m_Stuck = Stuck::None;
    if (m_Phase == Phase::Known && m_Proof == Proof::NoSend &&
        !BoosterWouldHelp(m_Rules->Decode(m_Root.data())))
        m_Stuck = Stuck::NoMoves;
    // The proof is over sends: room from the extra rail or a lock the unlock opens is past it.
    if (m_Phase == Phase::Known && m_Proof == Proof::NoWin && !BoosterCouldWin()) m_Stuck = Stuck::DeadEnd;
    if (StuckNotice* banner = m_Banner.get()) {
        if (m_Stuck == Stuck::NoMoves)
            banner->Show();
        else
            banner->Hide();
    }
    if (StuckNotice* warning = m_Warning.get()) {
        if (m_Stuck == Stuck::DeadEnd)
            warning->Show();
        else
            warning->Hide();
    }
    // The banner points the way on at once; the quiet warning leaves the hand for later.
    if (m_Stuck == Stuck::NoMoves) ShowHint();
}

void StuckWatch::Unsay() {
    m_Stuck = Stuck::None;
    m_Shown = {};
    if (StuckNotice* banner = m_Banner.get()) banner->Hide();
    if (StuckNotice* warning = m_Warning.get()) warning->Hide();
    if (HintHand* hand = m_Hand.get()) hand->Hide();
}

bool StuckWatch::ShowHint() {
    HintHand* hand = m_Hand.get();
    if (!hand || m_Phase != Phase::Known) return false;
    Hint hint;
    if (m_Stuck != Stuck::None) {
        hint = WayBack();
    } else if (m_NextMove && !Tutorial::TutorialGetMustTapBranch()) {
        // The tutorial points at its own moves.
        hint = {Hint::Kind::Move, *m_NextMove};
    } else {
        return false;
    }
    switch (hint.kind) {
        case Hint::Kind::Move:
            hand->TapSidings(m_Sidings[hint.move.from].get(), m_Sidings[hint.move.to].get());
            break;
        case Hint::Kind::Undo:
            hand->TapWidget(m_UndoButton.get());
            break;
        case Hint::Kind::Retry:
            hand->TapWidget(m_RetryButton.get());
            break;
        case Hint::Kind::None:
            return false;
    }
    m_Shown = hint;
    return true;
}

StuckWatch::Hint StuckWatch::WayBack() const {
    const std::size_t history = RailBranch::railCarHistory().size();
    const bool undoable =
        history > 0 && m_UndoButton && CanUseOrBuy(FindFirst<SupportUndoButton>(), User::data().undo);
    const auto end = m_Winnable.begin() + static_cast<std::ptrdiff_t>(std::min(history, m_Winnable.size()));
    if (undoable && std::find(m_Winnable.begin(), end, 1) != end) return {Hint::Kind::Undo, {}};
    return {Hint::Kind::Retry, {}};
}

bool StuckWatch::BoosterCouldWin() const {
    const UserData& data = User::data();
    const SupportRailButton* rail = FindFirst<SupportRailButton>();
    if (CanUseOrBuy(rail, data.rail) && rail->CanLayPiece()) return true;
    const RailcarKey* key = SupportUnlockButton::KeyToUse();
    return key && key->railcarLock() && CanUseOrBuy(FindFirst<SupportUnlockButton>(), data.unlock);
}

bool StuckWatch::BoosterWouldHelp(const SolverState& yard) const {
    const UserData& data = User::data();
    // The extra rail makes room, which helps when a run at an open end can be picked up.
    const bool takeable = std::any_of(yard.sidings.begin(), yard.sidings.end(), [](const auto& cars) {
        return !cars.empty() && !cars.back().hidden && !cars.back().lock;
    });
    const SupportRailButton* rail = FindFirst<SupportRailButton>();
    if (takeable && CanUseOrBuy(rail, data.rail) && rail->CanLayPiece()) return true;
    // The unlock opens the lock of the level's first key, which helps when that railcar stands at
    // its siding's open end or its siding is full (its train may then leave).
    if (!CanUseOrBuy(FindFirst<SupportUnlockButton>(), data.unlock)) return false;
    const RailcarKey* key = SupportUnlockButton::KeyToUse();
    const RailcarLock* lock = key ? key->railcarLock() : nullptr;
    const Railcar* railcar = lock ? lock->railcar() : nullptr;
    const RailBranch* branch = railcar ? railcar->railBranch() : nullptr;
    if (!branch || branch->railcars().empty()) return false;
    return branch->railcars().back().get() == railcar || branch->railcars().size() == branch->rails().size();
}

}  // namespace ym
