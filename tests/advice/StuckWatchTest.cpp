// The stuck watch in the headless game: its verdicts on yards known to be jammed, dead or winnable,
// the boosters that keep it quiet, the search spread over frames, and hints that win when followed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "advice/HintHand.h"
#include "advice/StuckNotice.h"
#include "advice/StuckWatch.h"
#include "boosters/SupportUndoButton.h"
#include "game/Game.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Find.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/idle/AmbientRest.h"
#include "platform/ui/Canvas.h"
#include "profile/User.h"
#include "runner/ScriptTargets.h"
#include "solver/SolverSearch.h"
#include "support/GameFixture.h"
#include "yard/LevelInfo.h"

namespace ym {
namespace {

using Stuck = StuckWatch::Stuck;
using Kind = StuckWatch::Hint::Kind;

class StuckWatchTest : public test::GameTest {
protected:
    void Load(int level) {
        std::string error;
        ASSERT_TRUE(runner->LoadLevel(std::to_string(level), error)) << error;
    }
    static StuckWatch& Watch() {
        StuckWatch* watch = FindFirst<StuckWatch>();
        EXPECT_NE(watch, nullptr);
        return *watch;
    }
    // Steps until the yard is at rest and the watch has its verdict.
    void Judge() {
        ASSERT_TRUE(StepUntil([&] { return ScriptTargets::IsJudged(*engine); }, 60.0));
    }
    // Plays moves written "A>B C>D" and waits for the verdict on the yard they leave.
    void PlayAndJudge(const std::string& moves) {
        if (!moves.empty()) {
            ASSERT_NO_FATAL_FAILURE(Play(moves));
        }
        ASSERT_NO_FATAL_FAILURE(Judge());
    }
    std::string Id(int siding) const {
        return runner->level()->sidings[static_cast<std::size_t>(siding)].first;
    }
    // The yard as it stands, in the solver's terms.
    std::vector<uint8_t> State(const SolverRules& rules) const {
        SolverState yard;
        std::string why;
        std::vector<uint8_t> state(static_cast<std::size_t>(rules.stateBytes()));
        EXPECT_TRUE(Watch().ReadYard(yard, why) && rules.Encode(yard, state.data(), why)) << why;
        return state;
    }
};

TEST_F(StuckWatchTest, YardsKnownToBeJammedDeadOrWinnableAreJudgedSo) {
    struct Case {
        int level;
        const char* moves;
        Stuck stuck;
        Kind hint;  // once asked for
    };
    const Case cases[] = {
        // B's blues fill C, which has no locomotive: every siding's end is a colour no other takes.
        {26, "B>C", Stuck::NoMoves, Kind::Retry},
        // Moves are left, but the bomb or the jammed colours win the race.
        {26, "D>C", Stuck::DeadEnd, Kind::Retry},
        {30, "D>C", Stuck::DeadEnd, Kind::Retry},
        {38, "D>C D>B", Stuck::DeadEnd, Kind::Retry},
        {26, "A>C", Stuck::None, Kind::Move},
        {30, "", Stuck::None, Kind::Move},
        {38, "D>C", Stuck::None, Kind::Move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + " after \"" + c.moves + "\"");
        ASSERT_NO_FATAL_FAILURE(Load(c.level));
        ASSERT_NO_FATAL_FAILURE(PlayAndJudge(c.moves));
        StuckWatch& watch = Watch();
        EXPECT_EQ(watch.stuck(), c.stuck);
        EXPECT_EQ(watch.m_Banner->shown(), c.stuck == Stuck::NoMoves);
        EXPECT_EQ(watch.m_Warning->shown(), c.stuck == Stuck::DeadEnd);
        // The banner points the way at once; the warning and a winnable yard wait to be asked.
        EXPECT_EQ(watch.m_Hand->shown(), c.stuck == Stuck::NoMoves);
        ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
        EXPECT_EQ(watch.hint().kind, c.hint);
        EXPECT_TRUE(watch.m_Hand->shown());
        // A move hides it all until the next verdict.
        if (c.stuck != Stuck::NoMoves) {
            const StuckWatch::Hint hint = watch.hint();
            if (hint.kind == Kind::Move) {
                ASSERT_NO_FATAL_FAILURE(Move(Id(hint.move.from), Id(hint.move.to)));
                Step();
                EXPECT_EQ(watch.stuck(), Stuck::None);
                EXPECT_EQ(watch.hint().kind, Kind::None);
                EXPECT_FALSE(watch.m_Hand->shown());
            }
        }
    }
}

TEST_F(StuckWatchTest, ABoosterThatCouldStillHelpKeepsTheWatchQuiet) {
    // With coins for an extra rail a jam is not hopeless, and a dead end by sends is not proved one.
    UserData rich;
    rich.money = 500;
    SetStoredProfile(rich);
    for (const auto& [level, moves] : {std::pair{26, "B>C"}, std::pair{30, "D>C"}}) {
        SCOPED_TRACE(moves);
        ASSERT_NO_FATAL_FAILURE(Load(level));
        ASSERT_NO_FATAL_FAILURE(PlayAndJudge(moves));
        EXPECT_EQ(Watch().stuck(), Stuck::None);
        EXPECT_FALSE(Watch().m_Banner->shown());
        EXPECT_FALSE(Watch().m_Warning->shown());
    }
}

TEST_F(StuckWatchTest, TheBannerPointsAtUndoWhenItLeadsBackToAWinnableYard) {
    UserData data;
    data.undo = 1;
    SetStoredProfile(data);
    ASSERT_NO_FATAL_FAILURE(Load(26));
    ASSERT_NO_FATAL_FAILURE(PlayAndJudge("B>C"));
    StuckWatch& watch = Watch();
    ASSERT_EQ(watch.stuck(), Stuck::NoMoves);
    EXPECT_EQ(watch.hint().kind, Kind::Undo);
    // The undo takes the move back, and the yard is a winnable one again.
    ASSERT_NO_FATAL_FAILURE(TapUI(FindFirst<SupportUndoButton>()));
    ASSERT_NO_FATAL_FAILURE(Judge());
    EXPECT_EQ(watch.stuck(), Stuck::None);
    EXPECT_FALSE(watch.m_Banner->shown());
    EXPECT_EQ(User::data().undo, 0);
    // With no undo left, the banner of the same jam points at retry.
    ASSERT_NO_FATAL_FAILURE(PlayAndJudge("B>C"));
    EXPECT_EQ(watch.stuck(), Stuck::NoMoves);
    EXPECT_EQ(watch.hint().kind, Kind::Retry);
}

TEST_F(StuckWatchTest, TheSearchIsSpreadOverFramesAndAStaleOneIsDropped) {
    ASSERT_NO_FATAL_FAILURE(Load(38));
    ASSERT_NO_FATAL_FAILURE(Play("D>C"));
    ASSERT_TRUE(runner->WaitIdle());
    // A frame after the yard comes to rest its search has begun, and has not ended.
    Step();
    StuckWatch& watch = Watch();
    ASSERT_FALSE(watch.settled());
    // A move before it ends: the verdict is on the yard it leaves, a dead end, not the winnable one.
    ASSERT_NO_FATAL_FAILURE(Move("D", "B"));
    ASSERT_TRUE(runner->WaitIdle());
    int frames = 0;
    while (!watch.settled() && frames < 10'000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(watch.stuck(), Stuck::DeadEnd);
    // Proving it takes every state still reachable: many frames' slices.
    EXPECT_GE(frames, 5);
}

TEST_F(StuckWatchTest, TheHintShowsByItselfAfterThirtySecondsWithoutAMove) {
    ASSERT_NO_FATAL_FAILURE(Load(7));
    StuckWatch& watch = Watch();
    runner->Wait(StuckWatch::kHintDelay - 1.0);
    EXPECT_EQ(watch.hint().kind, Kind::None);
    EXPECT_FALSE(watch.m_Hand->shown());
    runner->Wait(1.5);
    ASSERT_EQ(watch.hint().kind, Kind::Move);
    EXPECT_TRUE(watch.m_Hand->shown());
    // The move it names hides it, and the clock starts again.
    ASSERT_NO_FATAL_FAILURE(Move(Id(watch.hint().move.from), Id(watch.hint().move.to)));
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_FALSE(watch.m_Hand->shown());
    runner->Wait(StuckWatch::kHintDelay - 1.0);
    EXPECT_EQ(watch.hint().kind, Kind::None);
}

TEST_F(StuckWatchTest, TheHandTapsTheSidingToTakeFromThenTheOneToSendTo) {
    ASSERT_NO_FATAL_FAILURE(Load(7));
    ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
    StuckWatch& watch = Watch();
    ASSERT_EQ(watch.hint().kind, Kind::Move);
    const HintHand& hand = *watch.m_Hand;
    const Canvas& canvas = *hand.sceneObject().GetComponentInParent<Canvas>();
    // Where the fingertip shows, on the frames of the round that press the first and second siding.
    auto fingertip = [&] {
        const Vec3 screen = canvas.WorldToScreenPoint(hand.sceneObject().position());
        return Vec2(screen.x, screen.y);
    };
    auto siding = [&](int index) {
        Vec2 point;
        std::string error;
        EXPECT_TRUE(ScriptTargets::TapPoint({ScriptAction::Kind::Tap, Id(index), 0.0}, point, error))
            << error;
        return point;
    };
    const double start = engine->time().time;
    auto at = [&](double t) {
        while (engine->time().time - start < t) Step();
        return fingertip();
    };
    const Vec2 first = at(0.5), second = at(1.5);
    EXPECT_LT(glm::length(first - siding(watch.hint().move.from)), 3.0f);
    EXPECT_LT(glm::length(second - siding(watch.hint().move.to)), 3.0f);
}

// The hand glides by code, not by a clip: while it shows, the yard's ambient loops (the steam) play
// on however long no one touches; once it goes, the yard rests.
TEST_F(StuckWatchTest, TheAmbientLoopsPlayOnWhileTheHandShows) {
    test::NullRenderer renderer;
    engine->SetRenderer(&renderer);
    ASSERT_NO_FATAL_FAILURE(Load(7));
    ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
    StuckWatch& watch = Watch();
    ASSERT_TRUE(watch.m_Hand->shown());
    const int rounds = static_cast<int>((HintHand::kRounds - 0.5f) * HintHand::kRound * 60.0f);
    for (int i = 0; i < rounds; ++i) {
        Step();
        ASSERT_EQ(engine->ambientMode(), AmbientMode::Run) << "frame " << i;
    }
    watch.m_Hand->Hide();
    StepSeconds(AmbientRest::kDelay + 2.0);
    EXPECT_TRUE(engine->ambientResting());
    engine->SetRenderer(nullptr);
}

// A phone left lying with a hint on it: the hand taps its rounds and goes, the yard (the banner's
// glow too) comes to rest and no frame is drawn, until the same hint comes again after another
// quiet spell.
TEST_F(StuckWatchTest, TheHandPlaysItsRoundsAndGoesAndTheYardRestsTillItComesAgain) {
    struct Case {
        int level;
        const char* moves;
        Kind hint;
        bool banner;
    };
    test::NullRenderer renderer;
    engine->SetRenderer(&renderer);
    for (const Case& c : {Case{7, "", Kind::Move, false}, Case{26, "B>C", Kind::Retry, true}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(Load(c.level));
        ASSERT_NO_FATAL_FAILURE(PlayAndJudge(c.moves));
        StuckWatch& watch = Watch();
        if (!c.banner) {
            ASSERT_TRUE(watch.ShowHint());
        }
        ASSERT_EQ(watch.hint().kind, c.hint);
        EXPECT_EQ(watch.m_Banner->shown(), c.banner);
        runner->Wait(HintHand::kRounds * HintHand::kRound - 0.2);
        EXPECT_TRUE(watch.m_Hand->shown()) << "through its last round";
        runner->Wait(0.4);
        EXPECT_FALSE(watch.m_Hand->shown());
        EXPECT_EQ(watch.hint().kind, Kind::None);
        runner->Wait(AmbientRest::kDelay + 2.0);
        EXPECT_TRUE(engine->ambientResting());
        EXPECT_EQ(watch.m_Banner->shown(), c.banner) << "the banner stays, at rest";
        runner->Wait(StuckWatch::kHintDelay - AmbientRest::kDelay - 2.0 + 0.5);
        EXPECT_EQ(watch.hint().kind, c.hint);
        EXPECT_TRUE(watch.m_Hand->shown());
        EXPECT_FALSE(engine->ambientResting());
    }
    engine->SetRenderer(nullptr);
}

// The hand finds its targets, the camera and its rectangles when a hint starts; its frames look
// nothing up in the scene, whether it taps sidings or a HUD button.
TEST_F(StuckWatchTest, TheHandsFramesLookNothingUp) {
    struct Case {
        int level;
        const char* moves;
        Kind hint;
    };
    for (const Case& c : {Case{7, "", Kind::Move}, Case{26, "B>C", Kind::Retry}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(Load(c.level));
        ASSERT_NO_FATAL_FAILURE(PlayAndJudge(c.moves));
        ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
        ASSERT_EQ(Watch().hint().kind, c.hint);
        HintHand& hand = *Watch().m_Hand;
        const ComponentIndex& index = engine->lifecycle().index();
        for (int frame = 0; frame < 60; ++frame) {
            const uint64_t before = index.queries();
            hand.OnUpdate();
            EXPECT_EQ(index.queries(), before) << "frame " << frame;
            Step();
        }
        EXPECT_TRUE(hand.shown());
    }
}

TEST_F(StuckWatchTest, AYardTheRulesDoNotKnowGetsNoWord) {
    // The extra rail's piece is no siding of the level: the watch cannot read the yard and says
    // nothing, here on a jam that no send would clear.
    UserData data;
    data.rail = 1;
    SetStoredProfile(data);
    ASSERT_NO_FATAL_FAILURE(Load(30));
    ASSERT_NO_FATAL_FAILURE(Play("C>D C>B"));
    ASSERT_TRUE(runner->WaitIdle());
    std::string error;
    ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Booster, "rail", 0.0}, error)) << error;
    ASSERT_NO_FATAL_FAILURE(Judge());
    SolverState yard;
    std::string why;
    EXPECT_FALSE(Watch().ReadYard(yard, why));
    EXPECT_NE(why.find("piece"), std::string::npos) << why;
    EXPECT_EQ(Watch().stuck(), Stuck::None);
    ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
    EXPECT_EQ(Watch().hint().kind, Kind::None);
}

TEST_F(StuckWatchTest, NoHintWhileTheTutorialPointsTheWay) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
    EXPECT_EQ(Watch().hint().kind, Kind::None);
    EXPECT_EQ(Watch().stuck(), Stuck::None);
}

// Following the hints from a winnable yard wins it, in as many moves as a shortest win has: over
// levels of every mechanic, from their start and after a few random moves that keep a win in reach.
TEST_F(StuckWatchTest, FollowingTheHintsFromAWinnableYardWinsItTheShortestWay) {
    struct Case {
        int level;
        int randomMoves;
    };
    const Case cases[] = {{7, 0},  {7, 3},  {13, 4}, {11, 2}, {19, 3}, {22, 2},
                          {27, 3}, {30, 2}, {35, 2}, {38, 0}, {38, 3}};
    std::mt19937 random(17);
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + " after " + std::to_string(c.randomMoves) +
                     " random moves");
        ASSERT_NO_FATAL_FAILURE(Load(c.level));
        const SolverRules& rules = *Watch().m_Rules;
        SolverSearch search(rules);
        auto shortest = [&](const std::vector<uint8_t>& state) {
            search.Start(state.data(), 1'000'000);
            while (search.Run(1'000'000) == SolverSearch::Status::Running) {
            }
            return search.status() == SolverSearch::Status::Solved ? static_cast<int>(search.moves().size())
                                                                   : -1;
        };
        for (int i = 0; i < c.randomMoves; ++i) {
            // A random send among those after which a win is still left.
            const std::vector<uint8_t> state = State(rules);
            std::vector<uint8_t> next(state.size());
            SolverRules::Move moves[SolverRules::kMaxMoves];
            std::vector<SolverRules::Move> keep;
            for (int k = 0, n = rules.Moves(state.data(), moves); k < n; ++k)
                if (rules.Apply(state.data(), moves[k], next.data()) == SolverRules::Outcome::Moved &&
                    shortest(next) > 0)
                    keep.push_back(moves[k]);
            ASSERT_FALSE(keep.empty());
            const SolverRules::Move m =
                keep[std::uniform_int_distribution<std::size_t>(0, keep.size() - 1)(random)];
            ASSERT_NO_FATAL_FAILURE(Move(Id(m.from), Id(m.to)));
            ASSERT_TRUE(runner->WaitIdle());
        }
        const int length = shortest(State(rules));
        ASSERT_GT(length, 0);
        int followed = 0;
        while (CurrentGame() && CurrentGame()->state == Game::State::Play && followed <= length) {
            ASSERT_NO_FATAL_FAILURE(Do(ScriptAction::Kind::Hint));
            const StuckWatch::Hint hint = Watch().hint();
            ASSERT_EQ(hint.kind, Kind::Move) << "after " << followed << " hinted moves";
            ASSERT_NO_FATAL_FAILURE(Move(Id(hint.move.from), Id(hint.move.to)));
            ++followed;
            ASSERT_TRUE(StepUntil(
                [&] {
                    const Game* game = CurrentGame();
                    return !game || game->state != Game::State::Play || ScriptTargets::IsJudged(*engine);
                },
                60.0));
        }
        ASSERT_NE(CurrentGame(), nullptr);
        EXPECT_EQ(CurrentGame()->state, Game::State::Win);
        EXPECT_EQ(followed, length);
    }
}

}  // namespace
}  // namespace ym
