#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/YardReader.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "solver/SolverRules.h"
#include "solver/SolverSearch.h"

namespace ym {

class Game;
class HintHand;
class RailBranch;
class Railcar;
class RectTransform;
class StuckNotice;

// Watches the yard between moves so that the player is never stuck without a word. Each time the
// yard comes to rest it reads it in the solver's terms and, beside the rules:
//   - when no tap can move anything (no send is legal, and no booster the player owns or can buy
//     would make one so), shows the "No moves left" banner, which points at undo and retry;
//   - else searches it for a shortest win, a slice of a fixed size every frame (there may be no
//     threads), and when the search proves that no win is left by sends (and no booster the player
//     owns or can buy could lay an extra rail or open a lock), shows the quiet dead-end warning;
//   - offers a hint: the next move of that win once it is proved, or on a stuck yard the undo (when a
//     yard that undo leads back to was proved winnable) or the retry. The hint's hand shows at once
//     on the banner, and after 30 seconds at rest otherwise; it taps a few rounds and goes, and
//     comes again after another 30 seconds.
// It never claims what it has not proved: a yard it cannot read (the extra-rail booster's piece) or
// a search past its bound says nothing.
class StuckWatch : public Component {
public:
    enum class Stuck { None = 0, NoMoves = 1, DeadEnd = 2 };
    struct Hint {
        enum class Kind { None = 0, Move = 1, Undo = 2, Retry = 3 };
        Kind kind = Kind::None;
        SolverRules::Move move;  // a Move's sidings, by their number in level order
        bool operator==(const Hint&) const = default;
    };

    // The search's work per frame, in moves tried: well under 2 ms a frame (BM_StuckSearchSlice).
    static constexpr std::size_t kMovesPerFrame = 2000;
    // The states a search may keep; past them it says nothing.
    static constexpr std::size_t kMaxStates = 200'000;
    // Seconds at rest before the hint shows by itself.
    static constexpr float kHintDelay = 30.0f;

    // Level data.
    std::optional<SolverRules> m_Rules;                 // none: the level is beyond what the solver encodes
    std::vector<Ref<RailBranch>> m_Sidings;             // in level order
    std::vector<std::vector<Ref<Railcar>>> m_Railcars;  // per siding, as the level put them
    Ref<StuckNotice> m_Banner;
    Ref<StuckNotice> m_Warning;
    Ref<HintHand> m_Hand;
    Ref<RectTransform> m_UndoButton;
    Ref<RectTransform> m_RetryButton;

    void OnCreate() override;
    void OnUpdate() override;

    Stuck stuck() const { return m_Stuck; }
    // The hint the hand shows now.
    const Hint& hint() const { return m_Shown; }
    // Whether the verdict on the yard as it stands is in: the yard is at rest and was read, and its
    // search (if any) has ended.
    bool settled() const;
    // Shows the hint on the yard as it stands at once, as 30 seconds at rest do; false when there is
    // none to give.
    bool ShowHint();
    // The live yard in the solver's terms; false, with the reason, when it cannot be read.
    bool ReadYard(SolverState& out, std::string& why) const;

private:
    enum class Phase {
        Moving = 0,     // the yard has changed and is not at rest yet
        Unknown = 1,    // read and judged, or beyond the rules or the search: nothing to say
        Searching = 2,  // its search is running
        Known = 3,      // its search has ended with a verdict
    };

    void Look();
    void Conclude();
    // Says what the verdict on the yard says: the banner or the warning, and the banner's hint.
    void Say();
    // Takes back what was said, as the yard starts to change.
    void Unsay();
    // Whether a booster the player owns or can buy would make a send possible in `yard`.
    bool BoosterWouldHelp(const SolverState& yard) const;
    // Whether one could lay an extra rail or open a lock, which the solver's proof leaves out.
    bool BoosterCouldWin() const;
    // Undo when a yard it leads back to was proved winnable and undo can be used, else retry.
    Hint WayBack() const;

    std::unique_ptr<YardReader> m_Reader;
    std::unique_ptr<SolverSearch> m_Search;
    Ref<Game> m_Game;
    std::vector<uint8_t> m_Root;  // the yard the verdict is on
    std::vector<uint8_t> m_Read;
    bool m_HasRoot = false;
    Phase m_Phase = Phase::Moving;
    // What the search proved of m_Root, kept while the yard moves without changing (a screen
    // opening, a coin): no send is legal, or no win is left.
    enum class Proof { None = 0, NoSend = 1, NoWin = 2 };
    Phase m_RootPhase = Phase::Unknown;
    Proof m_Proof = Proof::None;
    std::optional<SolverRules::Move> m_NextMove;  // of a shortest win from m_Root
    Stuck m_Stuck = Stuck::None;                  // what is said now
    Hint m_Shown;
    float m_AtRest = 0.0f;
    // Per move still in the history (and one for the yard as it stands): whether that yard was
    // proved winnable, so that undo can be pointed at when it leads back to one.
    std::vector<uint8_t> m_Winnable;
};

}  // namespace ym
