/*
 * Plays levels through the game fixture and checks what an ending leaves behind: the analytics
 * events in order, the stored profile, the attempt number and the scene loaded next. A typical
 * test starts the game, makes moves or calls an ending itself, then steps the engine until a count
 * of events or a loaded scene shows that the change is over. The waiting is needed because an
 * ending and the load after it are spread over many frames. Where the event list is compared as a
 * whole, a report that is doubled, lost or out of order fails the test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "elements/Firework.h"
#include "elements/Passenger.h"
#include "game/Game.h"
#include "hud/LevelUI.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "screens/ScreenManager.h"
#include "screens/UnscaledAnimation.h"
#include "support/GameFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using Kind = ScriptAction::Kind;

// Level 1 of the game's own files is won by these moves.
constexpr const char* kLevel1Solution = "A>B A>C";

// A bomb of one turn at the head of A: sending A's blue railcar to B (which then still has a free
// rail) finishes a move without a departure, and the bomb goes off.
constexpr const char* kOneTurnBomb = R"({
  "name": "One Turn",
  "sidings": [
    {"id": "A", "rails": 2, "railcars": [{"color": "red", "bomb": 1}, "blue"]},
    {"id": "B", "rails": 3, "railcars": ["blue"]},
    {"id": "C", "rails": 2, "railcars": ["red"]}
  ]
})";

// Each missing link on the way to the shield yields -1, so a lost manager or group fails the
// comparison with 0 or 1 instead of passing for a clear view. The true argument lets the search
// find inactive objects too.
float SceneShieldAlpha() {
    ScreenManager* manager = FindFirst<ScreenManager>(true);
    UnscaledAnimation* shield = manager ? manager->m_SceneShield.get() : nullptr;
    const CanvasGroup* group = shield ? shield->GetComponent<CanvasGroup>() : nullptr;
    return group ? group->alpha() : -1.0f;
}

// The fallback text differs from a real caption such as "Level 57", so a missing label shows up by
// name in the failed comparison.
std::string Caption() {
    const LevelUI* caption = FindFirst<LevelUI>();
    const Text* text = caption ? caption->m_LevelText.get() : nullptr;
    return text ? text->text() : std::string("(no caption)");
}

class GameFlowTest : public test::GameTest {
protected:
    int EventCount() const { return static_cast<int>(analytics().events().size()); }
    // Steps until the number of analytics events reaches `count`.
    bool StepUntilEvents(int count, double limitSeconds = 10.0) {
        // Returns at once if the count is already reached, and a larger count passes too, so the
        // content of the events has to be checked separately.
        return StepUntil([&] { return EventCount() >= count; }, limitSeconds);
    }
    bool StepUntilLevelStarted(const std::string& scene) {
        // The scene name alone is not enough: the level must also have its Game, and the
        // transition must be over. After a retry of Level_1 the name is the same before and after,
        // so a caller needs another sign first, such as the new start event.
        return StepUntil([&] { return ActiveScene() == scene && CurrentGame() && runner->IsIdle(); });
    }
};

TEST_F(GameFlowTest, StartFromAnEmptyProfileLoadsLevelOneBehindTheShieldAndReportsItsStart) {
    engine->scenes().LoadSceneAsync("Startup", LoadSceneMode::Single);
    float alphaWhenLoaded = -1.0f;
    ASSERT_TRUE(StepUntil([&] {
        if (ActiveScene() != "Level_1") return false;
        // Sampled in the very step that finds the level active, because the shield has faded to 0
        // by the time the runner is idle.
        alphaWhenLoaded = SceneShieldAlpha();
        return true;
    }));
    EXPECT_FLOAT_EQ(alphaWhenLoaded, 1.0f) << "the level appears behind a fully covering shield";
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_FLOAT_EQ(SceneShieldAlpha(), 0.0f) << "and the shield uncovers it";

    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1/1"}));
    const AnalyticsEvent& start = analytics().events().front();
    EXPECT_EQ(*start.Find("missionType"), AnalyticsValue(std::string("Level")));
    EXPECT_EQ(*start.Find("missionName"), AnalyticsValue(std::string("Level")));
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Stored(), UserData{}.ToJson()) << "a first start saves the fresh profile";
    ASSERT_NE(CurrentGame(), nullptr);
    EXPECT_EQ(CurrentGame()->state, Game::State::Play);
}

TEST_F(GameFlowTest, RetriesRaiseTheAttemptAndAWinReportsItThenStartsTheNextLevelAtAttemptOne) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NO_FATAL_FAILURE(Do(Kind::Retry));
        // The abandoned attempt is reported with its own number, and the number rises at once.
        EXPECT_EQ(Events().back(), "level_abandoned 1/" + std::to_string(attempt));
        EXPECT_EQ(Game::attemptNum(), attempt + 1);
        // Each round adds two events to the first start: attempt 1 waits for 3 events, attempt 2
        // for 5.
        ASSERT_TRUE(StepUntilEvents(2 * attempt + 1));
        ASSERT_TRUE(StepUntilLevelStarted("Level_1"));
    }
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1Solution));
    // The sixth event is the win itself, after the first start and two events for each of the two
    // retries. The attempt number is checked here, before the seventh event starts level 2.
    ASSERT_TRUE(StepUntilEvents(6));
    EXPECT_EQ(Game::attemptNum(), 1) << "a win starts the count again";
    ASSERT_TRUE(StepUntilEvents(7));
    ASSERT_TRUE(StepUntilLevelStarted("Level_2"));

    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1/1", "level_abandoned 1/1", "level_start 1/2",
                                                  "level_abandoned 1/2", "level_start 1/3",
                                                  "level_complete 1/3", "level_start 2/1"}));
    EXPECT_EQ(User::data().level, 2);
}

TEST_F(GameFlowTest, AWinSavesTheNextLevelOnlyWhenTheTwoSecondsAreOverJustBeforeItsSceneLoads) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1Solution));
    ASSERT_TRUE(StepUntilEvents(2));
    ASSERT_EQ(Events().back(), "level_complete 1/1");
    ASSERT_EQ(CurrentGame()->state, Game::State::Win);
    const double wonAt = engine->time().time;
    // The departed trains have saved the gift's fill already; the level waits.
    UserData atWin;
    // Both trains of the solution have left, one unit of fill each, while the level in the store
    // is still the default 1.
    atWin.gift_progress = 2;
    ASSERT_EQ(Stored(), atWin.ToJson());

    // A program closed during the wait starts again at the old level.
    ASSERT_TRUE(StepUntil([&] {
        // The first change of the stored text ends the wait; until then every step checks that the
        // level in memory has not run ahead of the store.
        if (Stored() != atWin.ToJson()) return true;
        EXPECT_EQ(User::data().level, 1) << "at " << engine->time().time - wonAt << " s";
        return false;
    }));
    const double savedAfter = engine->time().time - wonAt;
    // The small tolerance absorbs rounding in the summed frame times, and the two frames of slack
    // above allow for the step in which the save is noticed.
    EXPECT_GE(savedAfter, 2.0 - 1e-6);
    EXPECT_LT(savedAfter, 2.0 + 2 * kFrame);
    UserData next = atWin;
    next.level = 2;
    EXPECT_EQ(Stored(), next.ToJson());
    EXPECT_EQ(ActiveScene(), "Level_1") << "saved before the next scene loads";

    ASSERT_TRUE(StepUntilLevelStarted("Level_2"));
    EXPECT_EQ(Events().back(), "level_start 2/1");
    EXPECT_EQ(Stored(), next.ToJson());
}

TEST_F(GameFlowTest, ALostLevelReportsItsFailureIgnoresTapsAndStartsAgainTwoSecondsLaterAtTheNextAttempt) {
    RegisterLevel("Level_1", kOneTurnBomb);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Move("A", "B"));
    ASSERT_TRUE(StepUntilEvents(2));
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1/1", "level_fail 1/1"}));
    // Kept to tell the lost game from its successor by address; after the reload it is compared
    // but no longer dereferenced.
    Game* lost = CurrentGame();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->state, Game::State::Lose);
    EXPECT_EQ(Game::attemptNum(), 1) << "a loss leaves the number to the retry";
    const double lostAt = engine->time().time;

    // The yard is blown apart: no tap selects or sends anything any more.
    ASSERT_NO_FATAL_FAILURE(Move("C", "A"));
    ASSERT_NO_FATAL_FAILURE(Move("B", "C"));
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    for (Railcar* railcar : FindAll<Railcar>()) {
        const Railcar::State s = railcar->state();
        EXPECT_TRUE(s == Railcar::State::STOP || s == Railcar::State::COMPLETED)
            << railcar->sceneObject().name();
    }

    // The retry raises the number before the new scene reports its start, so at this moment the
    // events are still the two up to the loss.
    ASSERT_TRUE(StepUntil([&] { return Game::attemptNum() == 2; }));
    EXPECT_GE(engine->time().time - lostAt, 2.0 - 1e-6);
    EXPECT_EQ(EventCount(), 2);
    ASSERT_TRUE(StepUntilLevelStarted("Level_1"));
    EXPECT_NE(CurrentGame(), lost);
    EXPECT_EQ(CurrentGame()->state, Game::State::Play);
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1/1", "level_fail 1/1", "level_start 1/2"}));
    EXPECT_EQ(User::data().level, 1);
    EXPECT_EQ(Stored(), UserData{}.ToJson());
}

TEST(GameSceneNameTest, LevelsBelowFiftyHaveTheirOwnScene) {
    Engine engine;
    for (int level : {1, 2, 10, 49}) EXPECT_EQ(Game::GetSceneName(level), "Level_" + std::to_string(level));
}

TEST(GameSceneNameTest, LevelsFromFiftyOnDrawEveryReusableSceneAndNoOther) {
    Engine engine;
    for (int level : {50, 57, 1000}) {
        SCOPED_TRACE(level);
        std::set<std::string> seen;
        // With 47 scenes, 4000 draws give each about 85, and the chance of missing a given one is
        // (46/47)^4000, roughly e^-86, so chance does not make this fail in practice.
        for (int i = 0; i < 4000; ++i) seen.insert(Game::GetSceneName(level));
        std::set<std::string> reusable;
        for (int n = 3; n <= 49; ++n) reusable.insert("Level_" + std::to_string(n));
        // Set equality checks both sides: a scene that is not drawn and a name outside the range,
        // such as Level_2 or Level_50, both fail.
        EXPECT_EQ(seen, reusable) << "uniform over 3 to 49 inclusive";
    }
}

TEST_F(GameFlowTest, AReusedSceneReportsAndShowsTheProfileLevelAndARetryDrawsAgain) {
    RegisterReusableScenes();
    UserData profile;
    profile.level = 57;
    SetStoredProfile(profile);
    ASSERT_NO_FATAL_FAILURE(Start());

    std::set<std::string> scenes;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::string scene = ActiveScene();
        const int number = std::stoi(scene.substr(scene.find('_') + 1));
        EXPECT_TRUE(number >= 3 && number <= 49) << scene;
        scenes.insert(scene);
        EXPECT_EQ(Caption(), "Level 57");
        EXPECT_EQ(Events().back(), "level_start 57/" + std::to_string(attempt));
        ASSERT_NO_FATAL_FAILURE(Do(Kind::Retry));
        ASSERT_TRUE(StepUntilEvents(2 * attempt + 1));
        // The next scene is drawn at random and cannot be named in advance, so the wait is for a
        // current game and then for an idle runner.
        ASSERT_TRUE(StepUntil([] { return CurrentGame() != nullptr; }));
        ASSERT_TRUE(runner->WaitIdle());
    }
    // Under a uniform draw, six loads that all give the same scene have a chance of 1 in 47^5,
    // about 1 in 229 million.
    EXPECT_GT(scenes.size(), 1u) << "every load draws its scene anew";
}

TEST_F(GameFlowTest, AWinLightsTheFireworkStopsEveryLocomotiveAndAngersThePassengersLeft) {
    RegisterLevel("Level_1", R"({
      "name": "Waiting",
      "sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue", "red"]},
        {"id": "B", "rails": 2, "railcars": ["red"]},
        {"id": "C", "rails": 2, "railcars": ["blue"]}
      ],
      "passengers": [{"color": "green", "siding": "A", "rail": 1, "count": 2}, {"color": "pink", "siding": "C", "rail": 0}]
    })");
    ASSERT_NO_FATAL_FAILURE(Start());
    // The firework waits as an inactive object, which the search finds because of the true
    // argument.
    Firework* firework = FindFirst<Firework>(true);
    ASSERT_NE(firework, nullptr);
    EXPECT_FALSE(firework->sceneObject().activeSelf());
    const std::vector<Passenger*> passengers = FindAll<Passenger>();
    // Two green ones from "count": 2 and one pink one, whose count is left out.
    ASSERT_EQ(passengers.size(), 3u);
    const std::vector<Locomotive*> locomotives = FindAll<Locomotive>();
    ASSERT_EQ(locomotives.size(), 3u);
    // Trains still running out when the yard empties.
    locomotives[0]->setState(Locomotive::State::FORWARD);
    // One locomotive runs forward and one backward, so the stop is checked for both directions.
    locomotives[2]->setState(Locomotive::State::BACKWARD);

    // The win is forced while all three passengers still wait, and its effects are checked without
    // a step in between: they have to happen inside the call.
    CurrentGame()->Win();
    EXPECT_TRUE(firework->sceneObject().activeSelf());
    for (Locomotive* locomotive : locomotives) EXPECT_EQ(locomotive->state(), Locomotive::State::IDLE);
    for (Passenger* passenger : passengers) {
        bool angry = false;
        for (const Ref<ParticleSystem>& effect : passenger->m_AngryEffect)
            angry = angry || (effect && effect->isPlaying());
        EXPECT_TRUE(angry) << passenger->sceneObject().name();
    }
}

// Two trains finishing in one frame, or two bombs in one countdown, end the level once.
struct SecondEnd {
    const char* name;
    bool firstWins;
    bool secondWins;
};

class GameSecondEndTest : public GameFlowTest, public testing::WithParamInterface<SecondEnd> {};

// Ends the level twice within one frame and checks that the first ending alone decides. "LoseWin",
// for example, must fail level 1 and start it again at attempt 2, although Win is called last.
TEST_P(GameSecondEndTest, IsIgnored) {
    const SecondEnd& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    Game* game = CurrentGame();
    auto end = [game](bool win) { win ? game->Win() : game->Lose(); };
    end(c.firstWins);
    end(c.secondWins);
    // The start, the first ending and the next start make three; a second ending that counted
    // would add to them and break the exact lists below.
    ASSERT_TRUE(StepUntilEvents(3));
    ASSERT_TRUE(StepUntil([] { return CurrentGame() != nullptr; }));
    ASSERT_TRUE(runner->WaitIdle());
    // Long enough for a second retry or level-up to have shown.
    runner->Wait(3.0);

    if (c.firstWins) {
        EXPECT_EQ(Events(),
                  (std::vector<std::string>{"level_start 1/1", "level_complete 1/1", "level_start 2/1"}));
        EXPECT_EQ(User::data().level, 2);
        EXPECT_EQ(ActiveScene(), "Level_2");
        EXPECT_EQ(Game::attemptNum(), 1);
    } else {
        EXPECT_EQ(Events(),
                  (std::vector<std::string>{"level_start 1/1", "level_fail 1/1", "level_start 1/2"}));
        EXPECT_EQ(User::data().level, 1);
        EXPECT_EQ(ActiveScene(), "Level_1");
        EXPECT_EQ(Game::attemptNum(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, GameSecondEndTest,
                         testing::Values(SecondEnd{"WinWin", true, true}, SecondEnd{"WinLose", true, false},
                                         SecondEnd{"LoseLose", false, false},
                                         SecondEnd{"LoseWin", false, true}),
                         [](const testing::TestParamInfo<SecondEnd>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace ym
