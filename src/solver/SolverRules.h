#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"
#include "solver/SolverRoutes.h"
#include "solver/SolverState.h"

namespace ym {

// The game's rules for the solver: a level compiled into a compact, hashable state and the moves
// between states. A move is a send: the run at a source siding's open end driven to a target
// siding, played to the end (the railcars stopped, trains departed, keys arrived), as the game does
// it between two taps after the yard has come to rest.
//
// A state is stateBytes() bytes, zero-padded to whole 64-bit words:
//   - one byte per rail of every siding, head first: 0 for an empty rail, else the railcar's code;
//   - the bits of the open barriers, the pressed buttons and the switches that are on;
//   - one byte per bomb: its turns left, 0 once it has left the yard;
//   - one byte with the number of tutorial moves made, when the level has a tutorial.
// Railcars that carry nothing are coded by colour and hidden flag only, so that two such railcars
// of one colour are interchangeable; a railcar with a lock, key or bomb keeps its identity.
class SolverRules {
public:
    static constexpr int kMaxSidings = 7;
    static constexpr int kMaxRailsPerSiding = 8;
    static constexpr int kMaxSpecial = 56;  // railcars that carry a lock, key or bomb
    static constexpr int kMaxFlags = 64;    // barriers + buttons + switches

    struct Move {
        uint8_t from = 0;
        uint8_t to = 0;
        bool operator==(const Move&) const = default;
    };
    enum class Outcome {
        Moved = 0,  // a new state
        Won = 1,    // no railcar left
        Lost = 2,   // a bomb went off
    };
    // At most one send per ordered pair of sidings.
    static constexpr int kMaxMoves = kMaxSidings * (kMaxSidings - 1);

    // The rules of a parsed level. Nothing, with a reason, when its track is unsound or it holds more
    // than the encoding can: over 56 railcars with a lock, key or bomb, or over 64 barriers, buttons
    // and switches together.
    static std::optional<SolverRules> Build(const LevelData& level, std::string& error);
    // The same on the level's track already built and checked (TrackLayout::Build of `level`, passed
    // by TrackValidator::Check), as a level start has it: the rules are those Build(level) makes.
    static std::optional<SolverRules> Build(const LevelData& level, const TrackLayout& track,
                                            std::string& error);

    int stateBytes() const { return m_StateBytes; }
    int stateWords() const { return m_StateBytes / 8; }
    int sidings() const { return static_cast<int>(m_Sidings.size()); }
    const std::string& sidingId(int siding) const { return m_Sidings[static_cast<std::size_t>(siding)].id; }
    int railsOf(int siding) const { return m_Sidings[static_cast<std::size_t>(siding)].rails; }
    std::vector<std::string> sidingIds() const;
    int railcarCount() const { return m_Railcars; }
    const SolverRoutes& routes() const { return m_Routes; }
    bool hasTutorial() const { return !m_Tutorial.empty(); }
    // Whether the scripted tutorial moves are the only ones allowed while they last (as in the
    // game); true unless switched off.
    bool followTutorial() const { return m_FollowTutorial; }
    void setFollowTutorial(bool follow) { m_FollowTutorial = follow; }

    // The level's starting state.
    void Initial(uint8_t* out) const;
    // The sends possible in `state`, source by source and target by target; returns their number
    // (at most kMaxMoves).
    int Moves(const uint8_t* state, Move* out) const;
    // Plays a send that Moves() offered into `out` (not the same buffer as `state`).
    Outcome Apply(const uint8_t* state, Move move, uint8_t* out) const;
    // Whether Moves() would offer the send.
    bool IsMove(const uint8_t* state, Move move) const;
    // A lower bound on the moves still needed to win; it falls by at most one per move.
    int LowerBound(const uint8_t* state) const;
    bool IsEmpty(const uint8_t* state) const;

    // The number of the level's railcar `index` (from the head) of `siding` among those that carry
    // a lock, key or bomb (SolverState::Car::special), or -1 when it carries none of them.
    int SpecialAt(int siding, int index) const;

    // Encodes a yard spelled out, the inverse of Decode. A railcar whose key has gone (the unlock
    // booster takes a key with its lock) is encoded as it would be with the key, which opens nothing
    // when its lock is open. False, with the reason, when the yard is not one of this level's:
    // other sidings or elements, more railcars than rails, a railcar said to carry what the level's
    // railcar of that number does not, a bomb at 0 turns, a tutorial step past the script.
    bool Encode(const SolverState& yard, uint8_t* out, std::string& why) const;

    // The state spelled out. A button counts as pressed as soon as its barrier is open and no switch
    // can close it again, since pressing it then changes nothing; that merges equal states.
    SolverState Decode(const uint8_t* state) const;

private:
    struct Siding {
        std::string id;
        int rails = 0;
        int offset = 0;  // of its first rail in the state
        bool locomotive = true;
    };
    struct Special {
        ElementColor color = ElementColor::Blue;
        std::optional<ElementColor> lock;
        std::optional<ElementColor> key;
        int keyTarget = -1;  // the special railcar whose lock the key opens
        int bomb = -1;       // index of its bomb
    };
    struct Control {
        bool isSwitch = false;
        int bit = 0;         // its own flag
        int barrierBit = 0;  // the flag of its barrier, or -1
    };

    int Count(const uint8_t* state, int siding) const;
    bool Complete(const uint8_t* state, int siding) const;
    uint64_t ReadFlags(const uint8_t* state) const;
    void WriteFlags(uint8_t* state, uint64_t flags) const;
    // The buttons of barriers that no switch can close again count as pressed once those are open.
    uint64_t MergeStayOpen(uint64_t flags) const;
    uint8_t PlainCode(ElementColor color, bool hidden) const;
    uint8_t SpecialCode(int special, bool hidden, bool locked) const;
    void BuildTables();

    std::vector<Siding> m_Sidings;
    std::vector<Special> m_Specials;
    std::vector<std::vector<int>> m_SpecialAt;  // per siding, per railcar of the level
    std::vector<uint8_t> m_Initial;
    SolverRoutes m_Routes;
    // Per ordered pair of sidings: the barrier bits on the route and the controls passed, in order.
    std::vector<uint64_t> m_RouteBarriers;
    std::vector<uint8_t> m_RouteExists;
    std::vector<std::vector<Control>> m_RouteControls;
    std::vector<Move> m_Tutorial;
    int m_Barriers = 0;
    int m_Buttons = 0;
    int m_Switches = 0;
    int m_Bombs = 0;
    int m_Railcars = 0;
    int m_TotalRails = 0;
    int m_FlagsOffset = 0;
    int m_FlagBytes = 0;
    int m_BombsOffset = 0;
    int m_TutorialOffset = -1;
    int m_StateBytes = 0;
    bool m_FollowTutorial = true;
    // Barriers that no switch can close again: once open, their buttons are as good as pressed.
    uint64_t m_StayOpenBarriers = 0;
    std::vector<uint64_t> m_ButtonsOfBarrier;  // per barrier bit

    // Per railcar code.
    std::array<uint8_t, 256> m_Color{};
    std::array<uint8_t, 256> m_Hidden{};
    std::array<uint8_t, 256> m_Locked{};
    std::array<int8_t, 256> m_KeyTarget{};
    std::array<int8_t, 256> m_Bomb{};
    std::array<int8_t, 256> m_SpecialOf{};
    std::array<uint8_t, 256> m_Revealed{};
    std::array<uint8_t, 256> m_Unlocked{};
};

}  // namespace ym
