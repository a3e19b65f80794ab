#pragma once

#include <string>

// Small hand-made levels, each about one mechanic, with their shortest solution worked out by hand
// (-1: no win at all). Sidings stand left to right in file order; with three sidings the lead runs
// A - A/B - B - B/C - C, so a move between A and C crosses both junctions.
namespace ym::test {

struct SolverTestLevel {
    const char* name;
    const char* json;
    int shortest;
};

// A barrier on A/B cuts A off; the button that opens it lies at C's end, off every route from A.
inline constexpr const char* kButtonOnAnotherRoute = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["blue"]},
    {"id": "B", "rails": 2},
    {"id": "C", "rails": 2, "railcars": ["blue"]}
  ],
  "barriers": [{"color": "red", "at": "A/B"}],
  "buttons": [{"color": "red", "at": "C"}]
})";

// The same without the button: A's railcar can never leave and nothing can reach it.
inline constexpr const char* kBarrierWithoutButton = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["blue"]},
    {"id": "B", "rails": 2},
    {"id": "C", "rails": 2, "railcars": ["blue"]}
  ],
  "barriers": [{"color": "red", "at": "A/B"}]
})";

// A switch that starts on finds its barrier closed: the first pass only turns it off, the second
// opens the barrier.
inline constexpr const char* kSwitchStartingOn = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["blue"]},
    {"id": "B", "rails": 2},
    {"id": "C", "rails": 2, "railcars": ["blue"]}
  ],
  "barriers": [{"color": "red", "at": "A/B"}],
  "switches": [{"barrier": "red", "at": "C", "on": true}]
})";

// A switch that starts off opens its barrier at the first pass.
inline constexpr const char* kSwitchStartingOff = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["blue"]},
    {"id": "B", "rails": 2},
    {"id": "C", "rails": 2, "railcars": ["blue"]}
  ],
  "barriers": [{"color": "red", "at": "A/B"}],
  "switches": [{"barrier": "red", "at": "C"}]
})";

// Two pairs to join, either first in two moves; but the bomb has one turn, so the red pair (whose
// completion puts the bomb out) must be joined first. Four sidings: the lead has a centre piece.
inline constexpr const char* kBombInTime = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": [{"color": "red", "bomb": 1}]},
    {"id": "B", "rails": 2, "railcars": ["red"]},
    {"id": "C", "rails": 2, "railcars": ["blue"]},
    {"id": "D", "rails": 2, "railcars": ["blue"]}
  ]
})";

// The only first move (blue from A to B) burns the bomb's last turn.
inline constexpr const char* kBombTooShort = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": [{"color": "red", "bomb": 1}, "blue"]},
    {"id": "B", "rails": 2, "railcars": ["blue"]},
    {"id": "C", "rails": 2, "railcars": ["red"]}
  ]
})";

// The green train carries the key of A's lock; A fills up with red only after it has left.
inline constexpr const char* kKeyTrain = R"({
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "red", "lock": "green"}, "red"]},
    {"id": "B", "rails": 3, "railcars": ["green", "green"]},
    {"id": "C", "rails": 3, "railcars": ["red", {"color": "green", "key": "green"}]}
  ]
})";

// A is complete but locked twice; the green key opens one lock and A leaves at once, the blue lock
// on board: one move empties the yard.
inline constexpr const char* kKeyChain = R"({
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "red", "lock": "green"}, {"color": "red", "lock": "blue"}, "red"]},
    {"id": "B", "rails": 3, "railcars": ["green", "green"]},
    {"id": "C", "rails": 1, "railcars": [{"color": "green", "key": "green"}]}
  ]
})";

// Two locks of one colour on complete branches; both keys leave with D's train, and a key flies to
// the first lock of its colour, so B's lock stays on.
inline constexpr const char* kTwoLocksOneColour = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": [{"color": "red", "lock": "green"}, "red"]},
    {"id": "B", "rails": 2, "railcars": [{"color": "blue", "lock": "green"}, "blue"]},
    {"id": "C", "rails": 1, "railcars": [{"color": "green", "key": "green"}]},
    {"id": "D", "rails": 2, "railcars": [{"color": "green", "key": "green"}]}
  ]
})";

// Sending A's red away reveals both hidden blues behind it.
inline constexpr const char* kHiddenRevealed = R"({
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "blue", "hidden": true}, {"color": "blue", "hidden": true}, "red"]},
    {"id": "B", "rails": 3, "railcars": ["red", "red"]},
    {"id": "C", "rails": 3, "railcars": ["blue"]}
  ]
})";

inline const SolverTestLevel kMechanicLevels[] = {
    {"ButtonOnAnotherRoute", kButtonOnAnotherRoute, 2},
    {"BarrierWithoutButton", kBarrierWithoutButton, -1},
    {"SwitchStartingOn", kSwitchStartingOn, 3},
    {"SwitchStartingOff", kSwitchStartingOff, 2},
    {"BombInTime", kBombInTime, 2},
    {"BombTooShort", kBombTooShort, -1},
    {"KeyTrain", kKeyTrain, 2},
    {"KeyChain", kKeyChain, 1},
    {"HiddenRevealed", kHiddenRevealed, 2},
};

// Every mechanic at once, for random play against the game and for the search: five sidings;
// barriers at a junction and at a siding's end; a button, and switches on the lead and at a
// siding's end. The shortest win (8 moves) is the breadth-first search's.
inline constexpr const char* kMixedOdd = R"({
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "green", "hidden": true}, {"color": "red", "bomb": 9}, "blue"]},
    {"id": "B", "rails": 3, "railcars": [{"color": "blue", "lock": "red"}, {"color": "blue", "hidden": true}]},
    {"id": "C", "rails": 2, "railcars": ["red", {"color": "green", "key": "red"}]},
    {"id": "D", "rails": 3, "railcars": ["green", "red"]},
    {"id": "E", "rails": 3}
  ],
  "barriers": [{"color": "yellow", "at": "C/D"}, {"color": "pink", "at": "E"}],
  "buttons": [{"color": "yellow", "at": "B"}],
  "switches": [{"barrier": "pink", "at": "A/B"}, {"barrier": "yellow", "at": "D", "on": true}]
})";

// Four sidings, so the lead has a centre piece with a barrier on each side of it. Every move into
// or out of A presses the red button and toggles the blue barrier, which D's button opens only
// once: some states are dead ends. The shortest win (8 moves) is the breadth-first search's.
inline constexpr const char* kMixedEven = R"({
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "cyan", "hidden": true}, "yellow"]},
    {"id": "B", "rails": 3, "railcars": ["yellow"]},
    {"id": "C", "rails": 3, "railcars": [{"color": "cyan", "lock": "purple"}, "purple", {"color": "purple", "bomb": 12}]},
    {"id": "D", "rails": 4, "railcars": ["cyan", "yellow", {"color": "purple", "key": "purple"}]}
  ],
  "barriers": [{"color": "red", "at": "B/centre"}, {"color": "blue", "at": "centre/C"}],
  "buttons": [{"color": "red", "at": "A"}, {"color": "blue", "at": "D"}],
  "switches": [{"barrier": "blue", "at": "A"}]
})";

inline const SolverTestLevel kMixedLevels[] = {
    {"MixedOdd", kMixedOdd, 8},
    {"MixedEven", kMixedEven, 8},
};

// Three reds: all must go into C; joining two in A or B sends them away and strands the third.
inline constexpr const char* kThreeReds = R"({
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["red"]},
    {"id": "B", "rails": 2, "railcars": ["red"]},
    {"id": "C", "rails": 3, "railcars": ["red"]}
  ]
})";

}  // namespace ym::test
