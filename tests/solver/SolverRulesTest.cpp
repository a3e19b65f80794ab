#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SolverTestLevels.h"
#include "levelfile/LevelParser.h"
#include "levelfile/TrackValidator.h"
#include "solver/SolverRules.h"

namespace ym {
namespace {

using Move = SolverRules::Move;
using Outcome = SolverRules::Outcome;

// A level's rules and a state to play on.
struct Yard {
    SolverRules rules;
    std::vector<uint8_t> state;
    std::vector<uint8_t> next;

    Move M(const std::string& from, const std::string& to) const {
        Move m;
        for (int i = 0; i < rules.sidings(); ++i) {
            if (rules.sidingId(i) == from) m.from = static_cast<uint8_t>(i);
            if (rules.sidingId(i) == to) m.to = static_cast<uint8_t>(i);
        }
        return m;
    }
    bool Can(const std::string& from, const std::string& to) const {
        return rules.IsMove(state.data(), M(from, to));
    }
    // Plays a move that must be offered, and keeps the new state.
    Outcome Play(const std::string& from, const std::string& to) {
        const Move m = M(from, to);
        EXPECT_TRUE(rules.IsMove(state.data(), m)) << from << " to " << to;
        const Outcome outcome = rules.Apply(state.data(), m, next.data());
        state.swap(next);
        return outcome;
    }
    SolverState Now() const { return rules.Decode(state.data()); }
    std::string Text() const { return Now().ToString(rules.sidingIds()); }
};

Yard Make(const std::string& json) {
    std::string error;
    auto level = LevelParser::ParseText(json, "test.json", error);
    EXPECT_TRUE(level) << error;
    auto rules = SolverRules::Build(*level, error);
    EXPECT_TRUE(rules) << error;
    Yard yard{*rules, std::vector<uint8_t>(static_cast<std::size_t>(rules->stateBytes())),
              std::vector<uint8_t>(static_cast<std::size_t>(rules->stateBytes()))};
    yard.rules.Initial(yard.state.data());
    return yard;
}

std::string Sidings(const std::string& sidings, const std::string& extra = "") {
    return R"({"sidings": [)" + sidings + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(SolverRulesTest, TheRunIsTrimmedToTheFreeRailsAndLandsInnermostFirst) {
    Yard yard = Make(
        Sidings(R"({"id": "A", "rails": 4, "railcars": ["blue", "red", {"color": "red", "bomb": 9}, "red"]},
                               {"id": "B", "rails": 3, "locomotive": false, "railcars": ["red"]})"));
    EXPECT_EQ(yard.Play("A", "B"), Outcome::Moved);
    // The open-end red leads to B's first free rail, the bomb car follows; the red nearest A's
    // head stays behind. The bomb counted one turn.
    EXPECT_EQ(yard.Text(), "A: blue red\nB: red red red[bomb 8]");
}

TEST(SolverRulesTest, WhatCanBeTakenAndWhereItMayGo) {
    struct Case {
        const char* sidings;
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        // A hidden or locked open-end railcar cannot be taken.
        {R"({"id": "A", "rails": 2, "railcars": [{"color": "red", "hidden": true}]}, {"id": "B", "rails": 2})",
         "A", "B", false},
        {R"({"id": "A", "rails": 2, "railcars": [{"color": "red", "lock": "blue"}]}, {"id": "B", "rails": 2})",
         "A", "B", false},
        // A hidden railcar at the target's end takes only its own, unseen colour.
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2, "railcars": [{"color": "red", "hidden": true}]})",
         "A", "B", true},
        {R"({"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2, "railcars": [{"color": "red", "hidden": true}]})",
         "A", "B", false},
        // So does a locked one.
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2, "railcars": [{"color": "red", "lock": "blue"}]})",
         "A", "B", true},
        // A full target of the same colour takes nothing (the tap selects there instead).
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 1, "railcars": ["red"]})", "A",
         "B", false},
        // An empty siding takes any colour; an empty source gives nothing.
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2})", "A", "B", true},
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2})", "B", "A", false},
        {R"({"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2})", "A", "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sidings);
        Yard yard = Make(Sidings(c.sidings));
        EXPECT_EQ(yard.Can(c.from, c.to), c.allowed);
    }
}

TEST(SolverRulesTest, TheSelectionStopsAtALockedRailcarOfItsColour) {
    Yard yard = Make(
        Sidings(R"({"id": "A", "rails": 3, "railcars": [{"color": "blue", "lock": "green"}, "blue", "blue"]},
                               {"id": "B", "rails": 3})"));
    yard.Play("A", "B");
    EXPECT_EQ(yard.Text(), "A: blue[lock green]\nB: blue blue");
}

TEST(SolverRulesTest, OnlyTheHiddenRailcarsOfOneColourDirectlyBehindTheRunAreRevealed) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"color": "red", "hidden": true}, {"color": "red", "hidden": true}, {"color": "green", "hidden": true}, "blue", "blue"])",
         "A: red? red? green"},
        {R"([{"color": "green", "hidden": true}, {"color": "green", "hidden": true}, "blue", "blue"])",
         "A: green green"},
        // A shown railcar behind the run stops the reveal at once.
        {R"([{"color": "green", "hidden": true}, "red", "blue", "blue"])", "A: green? red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Yard yard = Make(Sidings(std::string(R"({"id": "A", "rails": 5, "railcars": )") + c.source +
                                 R"(}, {"id": "B", "rails": 5})"));
        yard.Play("A", "B");
        EXPECT_EQ(yard.Text(), std::string(c.expected) + "\nB: blue blue");
    }
    // A trimmed run leaves a railcar of its own colour behind: nothing is revealed.
    Yard yard = Make(
        Sidings(R"({"id": "A", "rails": 3, "railcars": [{"color": "blue", "hidden": true}, "blue", "blue"]},
                               {"id": "B", "rails": 2, "locomotive": false, "railcars": ["blue"]})"));
    yard.Play("A", "B");
    EXPECT_EQ(yard.Text(), "A: blue? blue\nB: blue blue");
}

TEST(SolverRulesTest, ACompleteBranchLeavesUnlessItHasNoLocomotiveOrHidesARailcar) {
    struct Case {
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"id": "B", "rails": 2, "railcars": ["red"]})", "A:\nB:"},
        {R"({"id": "B", "rails": 2, "locomotive": false, "railcars": ["red"]})", "A:\nB: red red"},
        {R"({"id": "B", "rails": 2, "railcars": [{"color": "red", "hidden": true}]})", "A:\nB: red? red"},
        {R"({"id": "B", "rails": 2, "railcars": [{"color": "red", "lock": "blue"}]})",
         "A:\nB: red[lock blue] red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Yard yard =
            Make(Sidings(std::string(R"({"id": "A", "rails": 2, "railcars": ["red"]}, )") + c.target));
        const Outcome outcome = yard.Play("A", "B");
        EXPECT_EQ(yard.Text(), c.expected);
        EXPECT_EQ(outcome, std::string(c.expected) == "A:\nB:" ? Outcome::Won : Outcome::Moved);
    }
}

TEST(SolverRulesTest, BombsCountOncePerMoveExceptThoseOfTheBranchTheMoveSendsAway) {
    Yard yard = Make(
        Sidings(R"({"id": "A", "rails": 4, "railcars": [{"color": "red", "bomb": 3}, "red", "blue", "blue"]},
                               {"id": "B", "rails": 2, "railcars": [{"color": "blue", "bomb": 2}]},
                               {"id": "C", "rails": 3, "railcars": [{"color": "green", "lock": "pink"}, "green", {"color": "green", "bomb": 5}]},
                               {"id": "D", "rails": 2},
                               {"id": "E", "rails": 3})"));
    // Two blues, one free rail: one goes, B is complete and leaves with its bomb put out; the
    // others count once, the locked complete branch C included.
    EXPECT_EQ(yard.Play("A", "B"), Outcome::Moved);
    EXPECT_EQ(yard.Text(), "A: red[bomb 2] red blue\nB:\nC: green[lock pink] green green[bomb 4]\nD:\nE:");
    EXPECT_EQ(yard.Play("A", "D"), Outcome::Moved);
    EXPECT_EQ(yard.Text(), "A: red[bomb 1] red\nB:\nC: green[lock pink] green green[bomb 3]\nD: blue\nE:");
    // Any move that does not send A's bomb away sets it off, also one that only carries it along.
    Yard other = yard;
    EXPECT_EQ(other.Play("D", "B"), Outcome::Lost);
    Yard carried = yard;
    EXPECT_EQ(carried.Play("A", "E"), Outcome::Lost);
    // Into B the reds make a complete train: the bomb is put out and leaves with it.
    Yard saved = yard;
    EXPECT_EQ(saved.Play("A", "B"), Outcome::Moved);
    EXPECT_EQ(saved.Text(), "A:\nB:\nC: green[lock pink] green green[bomb 2]\nD: blue\nE:");
}

TEST(SolverRulesTest, AKeyOpensTheFirstLockOfItsColourAndACompleteBranchThenLeavesWithItsOtherLocks) {
    Yard chain = Make(test::kKeyChain);
    EXPECT_EQ(chain.Play("C", "B"), Outcome::Won);

    // Two locks of one colour: both keys fly to the first, so the second stays on for good.
    Yard yard = Make(test::kTwoLocksOneColour);
    EXPECT_EQ(yard.Play("C", "D"), Outcome::Moved);
    EXPECT_EQ(yard.Text(), "A:\nB: blue[lock green] blue\nC:\nD:");

    Yard hidden = Make(Sidings(
        R"({"id": "A", "rails": 2, "railcars": [{"color": "red", "lock": "green", "hidden": true}, "blue"]},
                                 {"id": "C", "rails": 1, "railcars": [{"color": "green", "key": "green"}]},
                                 {"id": "D", "rails": 1})"));
    // A lone green railcar in a one-rail siding leaves at once; its key opens A's lock, and the
    // unlock also shows the hidden railcar.
    EXPECT_EQ(hidden.Play("C", "D"), Outcome::Moved);
    EXPECT_EQ(hidden.Text(), "A: red blue\nC:\nD:");
}

TEST(SolverRulesTest, ButtonsOpenForGoodAndSwitchesToggleOnTheLeadingRailcarsRoute) {
    Yard yard = Make(test::kSwitchStartingOff);
    EXPECT_FALSE(yard.Can("A", "B")) << "the closed barrier stands on the route";
    yard.Play("C", "B");
    EXPECT_EQ(yard.Now().barriersOpen, std::vector<bool>{true});
    EXPECT_TRUE(yard.Can("A", "B"));
    yard.Play("B", "C");
    EXPECT_EQ(yard.Now().barriersOpen, std::vector<bool>{false}) << "the second pass closes it again";
    EXPECT_EQ(yard.Now().switchesOn, std::vector<bool>{false});
    EXPECT_FALSE(yard.Can("A", "B"));
    EXPECT_FALSE(yard.Can("A", "C"));

    Yard button = Make(test::kButtonOnAnotherRoute);
    button.Play("C", "B");
    EXPECT_EQ(button.Now().barriersOpen, std::vector<bool>{true});
    button.Play("B", "C");
    EXPECT_EQ(button.Now().barriersOpen, std::vector<bool>{true});
    EXPECT_EQ(button.Play("A", "C"), Outcome::Won);
}

TEST(SolverRulesTest, TheTutorialAllowsOnlyItsScriptedMoveWhileItLasts) {
    Yard yard = Make(R"({
      "sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue", "red"]},
        {"id": "B", "rails": 2, "railcars": ["red"]},
        {"id": "C", "rails": 2, "railcars": ["blue"]},
        {"id": "D", "rails": 2}
      ],
      "tutorial": [{"from": "A", "to": "D"}]
    })");
    Move moves[SolverRules::kMaxMoves];
    ASSERT_EQ(yard.rules.Moves(yard.state.data(), moves), 1);
    EXPECT_EQ(moves[0], yard.M("A", "D"));
    EXPECT_FALSE(yard.Can("A", "B"));
    yard.Play("A", "D");
    EXPECT_TRUE(yard.Can("B", "D"));
    EXPECT_TRUE(yard.Can("C", "A"));

    yard = Make(
        R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red"]}, {"id": "B", "rails": 2, "railcars": ["blue"]}],
                    "tutorial": [{"from": "A", "to": "B"}]})");
    EXPECT_EQ(yard.rules.Moves(yard.state.data(), moves), 0)
        << "a scripted move the rules refuse blocks the level";
    yard.rules.setFollowTutorial(false);
    EXPECT_EQ(yard.rules.Moves(yard.state.data(), moves), 0);
}

// The lower bound must never overestimate and may fall by at most one per move, or A* would miss
// shortest solutions; checked along random play on levels with every mechanic.
TEST(SolverRulesTest, TheLowerBoundFallsByAtMostOnePerMove) {
    std::mt19937 random(7);
    for (const char* json : {test::kMixedOdd, test::kMixedEven, test::kKeyChain, test::kBombInTime}) {
        for (int walk = 0; walk < 100; ++walk) {
            Yard yard = Make(json);
            for (int step = 0; step < 30; ++step) {
                Move moves[SolverRules::kMaxMoves];
                const int n = yard.rules.Moves(yard.state.data(), moves);
                if (n == 0) break;
                const Move m = moves[std::uniform_int_distribution<int>(0, n - 1)(random)];
                const int before = yard.rules.LowerBound(yard.state.data());
                ASSERT_GE(before, 1);
                const Outcome outcome = yard.rules.Apply(yard.state.data(), m, yard.next.data());
                if (outcome == Outcome::Lost) break;
                if (outcome == Outcome::Won) {
                    EXPECT_EQ(before, 1);
                    break;
                }
                ASSERT_LE(before - yard.rules.LowerBound(yard.next.data()), 1) << yard.Text();
                yard.state.swap(yard.next);
            }
        }
    }
}

TEST(SolverRulesTest, RailcarsThatCarryNothingAreInterchangeable) {
    // Two ways to the same yard: blue from A or from B to C leaves the same state.
    Yard a = Make(Sidings(
        R"({"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2, "railcars": ["blue"]},
                            {"id": "C", "rails": 3})"));
    Yard b = a;
    a.Play("A", "C");
    a.Play("C", "A");
    b.Play("B", "C");
    b.Play("C", "B");
    EXPECT_EQ(a.state, b.state);
    // A lock-only railcar that has been opened is like any other.
    Yard opened =
        Make(Sidings(R"({"id": "A", "rails": 2, "railcars": [{"color": "red", "lock": "green"}, "blue"]},
                                 {"id": "C", "rails": 1, "railcars": [{"color": "green", "key": "green"}]},
                                 {"id": "D", "rails": 1})"));
    Yard plain = Make(Sidings(
        R"({"id": "A", "rails": 2, "railcars": ["red", "blue"]}, {"id": "C", "rails": 1}, {"id": "D", "rails": 1})"));
    opened.Play("C", "D");
    EXPECT_EQ(opened.state, plain.state);
}

TEST(SolverRulesTest, LevelsBeyondTheEncodingAreRefusedWithAReason) {
    std::string error;
    auto level = LevelParser::ParseText(test::kButtonOnAnotherRoute, "many.json", error);
    ASSERT_TRUE(level) << error;
    // One barrier and its button are two flags; 62 more buttons fill the 64.
    for (int i = 0; i < 62; ++i) level->buttons.push_back(level->buttons.front());
    EXPECT_TRUE(SolverRules::Build(*level, error)) << error;
    level->buttons.push_back(level->buttons.front());
    EXPECT_FALSE(SolverRules::Build(*level, error));
    EXPECT_NE(error.find("buttons"), std::string::npos) << error;
}

// The watch encodes the live yard: every state that play reaches, spelled out and encoded again,
// must be itself.
TEST(SolverRulesTest, AYardSpelledOutEncodesToItsOwnState) {
    std::mt19937 random(5);
    for (const char* json : {test::kMixedOdd, test::kMixedEven, test::kKeyChain, test::kTwoLocksOneColour,
                             test::kSwitchStartingOn, test::kButtonOnAnotherRoute}) {
        SCOPED_TRACE(json);
        Yard yard = Make(json);
        std::vector<uint8_t> encoded(yard.state.size());
        for (int step = 0; step < 40; ++step) {
            std::string why;
            ASSERT_TRUE(yard.rules.Encode(yard.Now(), encoded.data(), why)) << why << "\n" << yard.Text();
            ASSERT_EQ(encoded, yard.state) << yard.Text();
            Move moves[SolverRules::kMaxMoves];
            const int n = yard.rules.Moves(yard.state.data(), moves);
            if (n == 0) break;
            const Move m = moves[std::uniform_int_distribution<int>(0, n - 1)(random)];
            if (yard.rules.Apply(yard.state.data(), m, yard.next.data()) != Outcome::Moved) break;
            yard.state.swap(yard.next);
        }
    }
}

TEST(SolverRulesTest, AYardThatIsNotTheLevelsIsNotEncoded) {
    const Yard yard =
        Make(Sidings(R"({"id": "A", "rails": 2, "railcars": [{"color": "red", "lock": "green"}, "blue"]},
                                      {"id": "B", "rails": 2, "railcars": [{"color": "green", "key": "green"},
                                                                          {"color": "blue", "bomb": 4}]},
                                      {"id": "C", "rails": 1})"));
    struct Case {
        const char* name;
        void (*change)(SolverState&);
    };
    const Case cases[] = {
        {"a siding short", [](SolverState& s) { s.sidings.pop_back(); }},
        {"more railcars than rails", [](SolverState& s) { s.sidings[2].resize(2); }},
        {"a lock no railcar of the level has",
         [](SolverState& s) { s.sidings[0][1].lock = ElementColor::Green; }},
        {"a lock of another colour", [](SolverState& s) { s.sidings[0][0].lock = ElementColor::Pink; }},
        {"the same railcar twice", [](SolverState& s) { s.sidings[2].push_back(s.sidings[0][0]); }},
        {"a burnt-out bomb still in the yard", [](SolverState& s) { s.sidings[1][1].bomb = 0; }},
        {"a bomb lost", [](SolverState& s) { s.sidings[1][1].bomb.reset(); }},
        {"a key gone while its lock is on", [](SolverState& s) { s.sidings[1][0].key.reset(); }},
        {"a tutorial the level has not", [](SolverState& s) { s.tutorialStep = 1; }},
        {"a barrier the level has not", [](SolverState& s) { s.barriersOpen.push_back(true); }},
    };
    std::vector<uint8_t> out(yard.state.size());
    std::string why;
    ASSERT_TRUE(yard.rules.Encode(yard.Now(), out.data(), why)) << why;
    for (const Case& c : cases) {
        SolverState changed = yard.Now();
        c.change(changed);
        why.clear();
        EXPECT_FALSE(yard.rules.Encode(changed, out.data(), why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // Once its lock is off, a key that has gone opens nothing: the yard is the one with the key.
    SolverState opened = yard.Now();
    opened.sidings[0][0].lock.reset();
    std::vector<uint8_t> withKey(out.size());
    ASSERT_TRUE(yard.rules.Encode(opened, withKey.data(), why)) << why;
    opened.sidings[1][0].key.reset();
    ASSERT_TRUE(yard.rules.Encode(opened, out.data(), why)) << why;
    EXPECT_EQ(out, withKey);
}

// A level start gives the rules the track the parser built and the level builder checked; they must
// be the rules the solver's tools build on their own, route for route and move for move.
TEST(SolverRulesTest, RulesOnTheLevelStartsTrackAreTheRulesBuiltAlone) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(YM_RESOURCE_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        const std::string name = entry.path().filename().string();
        std::string error;
        TrackLayout track;
        const auto level = LevelParser::ParseFile(entry.path(), error, track);
        ASSERT_TRUE(level) << error;
        ASSERT_TRUE(TrackValidator::Check(track, error)) << name << ": " << error;
        const auto shared = SolverRules::Build(*level, track, error);
        ASSERT_TRUE(shared) << name << ": " << error;
        const auto alone = SolverRules::Build(*level, error);
        ASSERT_TRUE(alone) << name << ": " << error;

        ASSERT_EQ(shared->stateBytes(), alone->stateBytes()) << name;
        EXPECT_EQ(shared->sidingIds(), alone->sidingIds()) << name;
        EXPECT_EQ(shared->railcarCount(), alone->railcarCount()) << name;
        EXPECT_EQ(shared->hasTutorial(), alone->hasTutorial()) << name;
        for (int from = 0; from < alone->sidings(); ++from) {
            for (int to = 0; to < alone->sidings(); ++to) {
                const SolverRoutes::Route& a = shared->routes().Get(from, to);
                const SolverRoutes::Route& b = alone->routes().Get(from, to);
                EXPECT_EQ(a.exists, b.exists) << name << " " << from << " to " << to;
                EXPECT_EQ(a.barriers, b.barriers) << name << " " << from << " to " << to;
                EXPECT_EQ(a.controls, b.controls) << name << " " << from << " to " << to;
                EXPECT_EQ(a.passages, b.passages) << name << " " << from << " to " << to;
            }
        }

        // A walk from the start: at every yard the same moves offered, and every one of them played
        // to the same yard, so that barriers, controls, bombs and the tutorial all get their turn.
        const std::size_t bytes = static_cast<std::size_t>(alone->stateBytes());
        std::vector<uint8_t> a(bytes), b(bytes), nextA(bytes), nextB(bytes), pickedA(bytes), pickedB(bytes);
        shared->Initial(a.data());
        alone->Initial(b.data());
        std::mt19937 random(static_cast<unsigned>(count));
        for (int step = 0; step < 60; ++step) {
            ASSERT_EQ(a, b) << name << " after " << step << " moves";
            EXPECT_EQ(shared->LowerBound(a.data()), alone->LowerBound(b.data())) << name;
            Move movesA[SolverRules::kMaxMoves], movesB[SolverRules::kMaxMoves];
            const int n = shared->Moves(a.data(), movesA);
            ASSERT_EQ(n, alone->Moves(b.data(), movesB)) << name << " after " << step << " moves";
            ASSERT_TRUE(std::equal(movesA, movesA + n, movesB)) << name << " after " << step << " moves";
            if (n == 0) break;
            bool over = false;
            const int pick = static_cast<int>(random() % static_cast<unsigned>(n));
            for (int k = 0; k < n; ++k) {
                const Outcome outcome = shared->Apply(a.data(), movesA[k], nextA.data());
                EXPECT_EQ(outcome, alone->Apply(b.data(), movesB[k], nextB.data())) << name;
                EXPECT_EQ(nextA, nextB) << name << " after " << step << " moves and move " << k;
                if (k == pick) {
                    over = outcome != Outcome::Moved;
                    pickedA = nextA;
                    pickedB = nextB;
                }
            }
            if (over) break;
            a.swap(pickedA);
            b.swap(pickedB);
        }
    }
    EXPECT_GE(count, 49);
}

}  // namespace
}  // namespace ym
