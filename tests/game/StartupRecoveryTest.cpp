/*
 * Starts the game from stored profiles and level scenes it cannot use, and checks where the player
 * ends up. The profile tests put raw text in the store before the start, then compare the active
 * scene, the events, the stored keys and the warnings. The load-failure test runs once per
 * BrokenScene: it breaks Level_2, stores a profile pointing there and loads Startup, then retries
 * from the error screen, first with the scene still broken and then with a playable level
 * registered. Store, log and scene registry hang off the fixture's engine, so each must be
 * prepared before the load that reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "hud/LoadErrorScreen.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/FileKeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "screens/ScreenManager.h"
#include "screens/UnscaledAnimation.h"
#include "support/GameFixture.h"
#include "support/TempFiles.h"
#include "yard/LevelCatalog.h"

namespace ym {
namespace {

namespace fs = std::filesystem;

fs::path TempPath(const std::string& stem) {
    return test::TempPath(stem + ".json");
}

// Text that does not parse gives a discarded value instead of an exception, so the caller's
// is_object() check fails with its own message.
nlohmann::json ReadJson(const fs::path& file) {
    return nlohmann::json::parse(TextFile::Read(file).text, nullptr, /*allow_exceptions=*/false);
}

class StartupRecoveryTest : public test::GameTest {};

TEST_F(StartupRecoveryTest, AnUnreadableStoredProfileStartsAtLevelOneAndIsKeptInTheFile) {
    const fs::path file = TempPath("unreadable-profile");
    // Well-formed JSON whose level is a word, not a number. The whole string is compared later, so
    // the money field has to survive in the kept copy too.
    const std::string old = R"({"level":"twelve","money":340})";
    {
        // The inner block closes the stream, so the text is on disk before the store is built on
        // this path.
        std::ofstream out(file);
        out << nlohmann::json{{"USER", old}}.dump();
    }
    engine->SetStore(std::make_unique<FileKeyValueStore>(file));

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(ActiveScene(), "Level_1");
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1/1"}));

    const nlohmann::json stored = ReadJson(file);
    ASSERT_TRUE(stored.is_object()) << "the store file is whole";
    EXPECT_EQ(stored.value(User::kUnreadableKey, ""), old);
    EXPECT_EQ(stored.value(User::kKey, ""), UserData{}.ToJson());
    const std::vector<std::string> warnings = LogLines(LogSink::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(User::kUnreadableKey), std::string::npos) << warnings[0];
    fs::remove(file);
}

TEST_F(StartupRecoveryTest, AStoredLevelBelowOneIsUnreadableRatherThanAScenelessStart) {
    // There is no scene before Level_1: such a profile would leave the player at an error screen.
    for (const char* text : {R"({"level":0,"money":120})", R"({"level":-4})"}) {
        SCOPED_TRACE(text);
        // Both texts run on one engine: without the clearing, the second pass would count the
        // first one's warning as well.
        User::Reset();
        engine->log().Clear();
        store().SetString(User::kKey, text);
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(ActiveScene(), "Level_1");
        EXPECT_EQ(Events().back(), "level_start 1/1");
        EXPECT_EQ(store().flushed().at(User::kUnreadableKey), text);
        EXPECT_EQ(LogLines(LogSink::Level::Warning).size(), 1u);
    }
}

// A profile whose level names a scene that cannot be built, and how that scene is broken.
struct BrokenScene {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    void (*Break)(SceneManager& scenes);
    const char* reason;  // what the logged error says
};

class LoadFailureTest : public StartupRecoveryTest, public testing::WithParamInterface<BrokenScene> {
protected:
    static LoadErrorScreen* ErrorScreen() { return FindFirst<LoadErrorScreen>(); }
    // Either layer counts as a cover: a shield faded to alpha 0 still hides the view while its
    // Cover child is active.
    static bool ViewCovered() {
        UnscaledAnimation* shield = FindFirst<ScreenManager>(true)->m_SceneShield.get();
        return shield->GetComponent<CanvasGroup>()->alpha() > 0.0f ||
               shield->sceneObject().FindChild("Cover")->activeSelf();
    }
    // The game's own error lines about the level (the layers below log theirs too).
    std::vector<std::string> LevelErrors() const {
        // rfind with position 0 matches only at the start of a line, so lines that merely quote
        // this text further on are left out.
        std::vector<std::string> out;
        for (const std::string& line : LogLines(LogSink::Level::Error))
            if (line.rfind("the level \"Level_2\" could not be loaded", 0) == 0) out.push_back(line);
        return out;
    }
    // Runs until the error screen has opened and every transition has ended.
    void StepUntilErrorShown() {
        ASSERT_TRUE(StepUntil([] { return ErrorScreen() != nullptr; }));
        ASSERT_TRUE(runner->WaitIdle());
    }
};

TEST_P(LoadFailureTest, OpensTheErrorScreenOverAnUncoveredViewAndTryAgainRetries) {
    // The scene has to be broken and the profile stored before Startup loads, as that load leads
    // on to Level_2.
    GetParam().Break(engine->scenes());
    UserData profile;
    profile.level = 2;
    SetStoredProfile(profile);
    engine->scenes().LoadSceneAsync("Startup", LoadSceneMode::Single);
    ASSERT_NO_FATAL_FAILURE(StepUntilErrorShown());

    EXPECT_EQ(ScreenManager::OpenScreenNames(), (std::vector<std::string>{LoadErrorScreen::kName}));
    EXPECT_FALSE(ViewCovered()) << "the player is not left in front of a covered view";
    ASSERT_EQ(LevelErrors().size(), 1u);
    EXPECT_NE(LevelErrors()[0].find(GetParam().reason), std::string::npos) << LevelErrors()[0];
    const Text* message = ErrorScreen()->m_Message.get();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->text().find("Level_2"), std::string::npos) << message->text();
    EXPECT_TRUE(Events().empty()) << "no level started";

    SceneObject* again = ErrorScreen()->sceneObject().FindChild("Card/TryAgain");
    ASSERT_NE(again, nullptr);
    // Still broken: one error screen again, not a stack of them.
    ASSERT_NO_FATAL_FAILURE(TapUI(again->GetComponent<Button>()));
    // Waiting for the second error proves that the retry ran; the screen from the first failure
    // could satisfy a wait for the screen alone.
    ASSERT_TRUE(StepUntil([&] { return LevelErrors().size() == 2u; }));
    ASSERT_NO_FATAL_FAILURE(StepUntilErrorShown());
    EXPECT_EQ(ScreenManager::OpenScreenNames(), (std::vector<std::string>{LoadErrorScreen::kName}));
    EXPECT_FALSE(ViewCovered());

    // Mended: the next try plays the level.
    RegisterLevel("Level_2", test::kTwoMoveLevel);
    // Looked up afresh, because the failed retry may have replaced the screen the earlier pointer
    // belonged to.
    again = ErrorScreen()->sceneObject().FindChild("Card/TryAgain");
    ASSERT_NO_FATAL_FAILURE(TapUI(again->GetComponent<Button>()));
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Level_2" && CurrentGame() && runner->IsIdle(); }));
    EXPECT_TRUE(ScreenManager::OpenScreenNames().empty());
    EXPECT_FALSE(ViewCovered());
    // The full list is compared, so an event from either failed load would show up here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 2/1"}));
    EXPECT_EQ(Game::attemptNum(), 1) << "a failed load is no attempt";
}

// The last argument names each case after its BrokenScene; GoogleTest needs these names unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LoadFailureTest,
    testing::Values(
        BrokenScene{
            "BadFile",
            [](SceneManager& scenes) {
                LevelCatalog::RegisterText(
                    scenes, "Level_2",
                    R"({"name": "Bad", "sidings": [{"id": "A", "rails": 2, "railcars": ["purpel"]}]})",
                    "Level_2.json");
            },
            "unknown colour \"purpel\""},
        BrokenScene{"MissingFile",
                    [](SceneManager& scenes) {
                        // Nothing here creates this file, and the expected reason is the stem of
                        // its path.
                        LevelCatalog::RegisterFile(scenes, "Level_2", TempPath("no-such-level"));
                    },
                    "no-such-level"}),
    [](const testing::TestParamInfo<BrokenScene>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ym
