// The settings screen's switches, each tapped as a player would: the Music switch silences the music
// alone, at once, and is kept.
#include "hud/SettingsScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/Settings.h"
#include "support/GameFixture.h"

namespace ym {
namespace {

class SettingsScreenTest : public test::GameTest {
protected:
    // Matches on the scene object's name, so "Music" finds "Music Toggle". The first match is
    // returned, or null if no button has that name.
    Button* Toggle(const std::string& row) const {
        for (Button* button : FindAll<Button>())
            if (button->sceneObject().name() == row + " Toggle") return button;
        return nullptr;
    }
};

TEST_F(SettingsScreenTest, TheMusicSwitchSilencesOnlyTheMusicAtOnceAndIsKept) {
    RegisterLevel("Level_1", test::kTwoMoveLevel);
    ASSERT_NO_FATAL_FAILURE(Start());
    Do(ScriptAction::Kind::TapSettings);
    // Gives the tapped screen time to open before it is looked up.
    runner->Wait(1.0);
    SettingsScreen* screen = FindFirst<SettingsScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Toggle("Music"), nullptr);
    EXPECT_EQ(screen->m_MusicState->text(), "On");

    TapUI(Toggle("Music"));
    EXPECT_EQ(screen->m_MusicState->text(), "Off");
    EXPECT_TRUE(engine->audio().muted(AudioBus::Music));
    EXPECT_FALSE(engine->audio().muted(AudioBus::Effects)) << "the effects still sound";
    // Parses what was written under the settings key, so the check covers the saved state and not
    // just the live one. The sound flag must stay true, as the two switches are stored together.
    Settings::Values stored;
    ASSERT_TRUE(Settings::FromJson(store().GetString(Settings::kKey, ""), stored));
    EXPECT_FALSE(stored.music);
    EXPECT_TRUE(stored.sound);

    // The second tap shows that the same button also lifts the mute.
    TapUI(Toggle("Music"));
    EXPECT_EQ(screen->m_MusicState->text(), "On");
    EXPECT_FALSE(engine->audio().muted(AudioBus::Music));
}

}  // namespace
}  // namespace ym
