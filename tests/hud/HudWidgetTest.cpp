/*
 * Runs the level's on-screen widgets inside a started game and compares what they show with the
 * profile, the attempt number and the recorded analytics events. A test stores a profile if it
 * needs one, starts the game and then looks its widgets up, since they belong to the level scene.
 * Profile and attempt number are reached through static accessors: set before the start they
 * choose the case, changed afterwards they show when a widget reads them again. The two
 * parameterised suites end the level by a win or a loss, then wait for a third analytics event,
 * which is the start of the next level scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "hud/LevelResultUI.h"
#include "hud/LevelUI.h"
#include "hud/MoneyUI.h"
#include "hud/RetryButton.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "support/GameFixture.h"

namespace ym {
namespace {

class HudWidgetTest : public test::GameTest {
protected:
    // The profile goes into the store before Start, so that the game loads it. A fatal failure in
    // here leaves just this function, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE again.
    void StartAt(const UserData& profile) {
        SetStoredProfile(profile);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    static UserData AtLevel(int level) {
        UserData d;
        d.level = level;
        return d;
    }
};

TEST_F(HudWidgetTest, TheCoinCounterShowsTheBalanceAndPlaysItsCreditClip) {
    UserData profile;
    profile.money = 120;
    ASSERT_NO_FATAL_FAILURE(StartAt(profile));
    MoneyUI* money = FindFirst<MoneyUI>();
    ASSERT_NE(money, nullptr);
    const Text* label = money->m_MoneyText.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "120") << "shown when the level starts";

    // Writing the live profile does not go through the counter; the typed Refresh on the next line
    // is what the new text is checked after.
    User::data().money = 1075;
    User::Refresh<MoneyUI>();
    EXPECT_EQ(label->text(), "1075");

    Animation* clip = money->m_Animation.get();
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->clipName().empty());
    EXPECT_FALSE(clip->isPlaying()) << "only a credit plays it";
    money->PlayAnimation();
    Step();
    EXPECT_TRUE(clip->IsPlaying(clip->clipName()));
    // Two seconds outlast the clip, so a clip set to loop would still be playing at the check
    // below.
    runner->Wait(2.0);
    EXPECT_FALSE(clip->isPlaying()) << "the credit clip plays once";
}

TEST_F(HudWidgetTest, TheCaptionReadsTheProfileLevelOncePerScene) {
    for (int level : {12, 49}) RegisterLevel("Level_" + std::to_string(level), test::kTwoMoveLevel);
    for (int level : {1, 12, 49}) {
        SCOPED_TRACE(level);
        // One test starts the game three times, and both the profile and the attempt number are
        // static, so they are put back before each round.
        User::Reset();
        Game::attemptNum() = 1;
        ASSERT_NO_FATAL_FAILURE(StartAt(AtLevel(level)));
        const LevelUI* caption = FindFirst<LevelUI>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->m_LevelText->text(), "Level " + std::to_string(level));
        // Set once per level scene: a level raised meanwhile shows with the next scene.
        User::data().level += 1;
        // Five frames would expose a caption that polls the profile: in the round for level 12 the
        // profile now says 13, and the caption must still read "Level 12".
        StepFrames(5);
        EXPECT_EQ(caption->m_LevelText->text(), "Level " + std::to_string(level));
    }
}

TEST_F(HudWidgetTest, TheRetryButtonReportsTheAbandonedAttemptBeforeItRises) {
    // Events read as level/attempt, so attempt 2 at level 4 gives "level_start 4/2".
    Game::attemptNum() = 2;
    ASSERT_NO_FATAL_FAILURE(StartAt(AtLevel(4)));
    ASSERT_EQ(Events(), (std::vector<std::string>{"level_start 4/2"}));
    RetryButton* retry = FindFirst<RetryButton>();
    ASSERT_NE(retry, nullptr);

    ASSERT_NO_FATAL_FAILURE(TapUI(retry->GetComponent<Button>()));
    // The abandoned event carries 4/2 while the counter already stands at 3 below, so the report
    // has to be made before the increment.
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 4/2", "level_abandoned 4/2"}));
    const AnalyticsEvent& abandoned = analytics().events().back();
    EXPECT_EQ(*abandoned.Find("missionType"), AnalyticsValue(std::string("Level")));
    EXPECT_EQ(*abandoned.Find("missionName"), AnalyticsValue(std::string("Level")));
    EXPECT_EQ(Game::attemptNum(), 3);

    // Three events are the first start, the abandoned attempt and the new start; waiting for an
    // idle runner as well lets the reload settle before the scene is checked.
    ASSERT_TRUE(StepUntil([&] { return analytics().events().size() == 3 && runner->IsIdle(); }));
    EXPECT_EQ(Events().back(), "level_start 4/3");
    EXPECT_EQ(ActiveScene(), "Level_4");
    EXPECT_EQ(User::data().level, 4);
}

// The banner over the yard says how the level ended, from the frame it ends until the next scene.
class ResultBannerTest : public HudWidgetTest, public testing::WithParamInterface<bool> {};

TEST_P(ResultBannerTest, ShowsHowTheLevelEndedUntilTheNextSceneAndNeverDuringPlay) {
    const bool won = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    const LevelResultUI* result = FindFirst<LevelResultUI>();
    ASSERT_NE(result, nullptr);
    SceneObject* banner = result->m_Banner.get();
    ASSERT_NE(banner, nullptr);
    StepFrames(3);
    EXPECT_FALSE(banner->activeInHierarchy()) << "hidden while the level is played";

    // The end is called on the game directly, so the banner is tested without playing any moves.
    won ? CurrentGame()->Win() : CurrentGame()->Lose();
    Step();
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(result->m_Text->text(), won ? LevelResultUI::kWinText : LevelResultUI::kLoseText);
    EXPECT_TRUE(result->m_Animation->isPlaying()) << "it pops in";
    const auto* audio = dynamic_cast<const RecordingAudioBackend*>(&engine->audio());
    ASSERT_NE(audio, nullptr);
    // Counts over the whole recording since the start, so a fanfare sounded during play would also
    // break the expected 1 or 0.
    int fanfares = 0;
    for (const RecordingAudioBackend::Event& e : audio->events())
        if (e.kind == RecordingAudioBackend::Event::Kind::Play && e.clipName == "win") ++fanfares;
    EXPECT_EQ(fanfares, won ? 1 : 0) << "a win sounds its fanfare, once";

    ASSERT_TRUE(
        StepUntil([&] { return analytics().events().size() >= 3 && CurrentGame() && runner->IsIdle(); }));
    // The banner is looked up afresh because the pointers above belong to the scene that has been
    // replaced.
    const LevelResultUI* next = FindFirst<LevelResultUI>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->m_Banner->activeInHierarchy()) << "the next scene starts without it";
}

INSTANTIATE_TEST_SUITE_P(Ends, ResultBannerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Won" : "Lost"; });

// After a win or a loss the level loads its next scene by itself; a retry tapped meanwhile would
// race that load.
struct EndedLevel {
    const char* name;
    bool won;
    double tapAfter;  // seconds after the end
};

class RetryAfterTheEndTest : public HudWidgetTest, public testing::WithParamInterface<EndedLevel> {};

TEST_P(RetryAfterTheEndTest, ChangesNothing) {
    const EndedLevel& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    RetryButton* retry = FindFirst<RetryButton>();
    c.won ? CurrentGame()->Win() : CurrentGame()->Lose();
    runner->Wait(c.tapAfter);
    // The button was found before the level ended, so this tap relies on the old scene still
    // standing; 1.9 seconds is the longest delay used.
    ASSERT_NO_FATAL_FAILURE(TapUI(retry->GetComponent<Button>()));
    ASSERT_TRUE(
        StepUntil([&] { return analytics().events().size() >= 3 && CurrentGame() && runner->IsIdle(); }));
    // Three more seconds let a second load or a late event show up in the exact lists below.
    runner->Wait(3.0);

    if (c.won) {
        EXPECT_EQ(Events(),
                  (std::vector<std::string>{"level_start 1/1", "level_complete 1/1", "level_start 2/1"}));
        EXPECT_EQ(ActiveScene(), "Level_2");
        EXPECT_EQ(User::data().level, 2);
        EXPECT_EQ(Game::attemptNum(), 1);
    } else {
        // A retry that took effect would add "level_abandoned" or push the attempt past 2.
        EXPECT_EQ(Events(),
                  (std::vector<std::string>{"level_start 1/1", "level_fail 1/1", "level_start 1/2"}));
        EXPECT_EQ(ActiveScene(), "Level_1");
        EXPECT_EQ(Game::attemptNum(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RetryAfterTheEndTest,
    testing::Values(EndedLevel{"SoonAfterAWin", true, 0.5}, EndedLevel{"LateAfterAWin", true, 1.9},
                    EndedLevel{"SoonAfterALoss", false, 0.5}, EndedLevel{"LateAfterALoss", false, 1.9}),
    [](const testing::TestParamInfo<EndedLevel>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ym
