// The player's settings: kept under their own key, each switch on its own, and applied to the sound:
// the Sound switch mutes the effects, the Music switch the music, neither the other.
#include "profile/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

using SettingsTest = test::EngineTest;

TEST_F(SettingsTest, EverySwitchIsKeptAndReadBackByTheNextRun) {
    Settings::setMusic(false);
    Settings::setVibration(false);
    Settings::Save();
    const std::string stored = engine->store().GetString(Settings::kKey, "");
    Settings::Values read;
    ASSERT_TRUE(Settings::FromJson(stored, read)) << stored;
    EXPECT_FALSE(read.music);
    EXPECT_FALSE(read.vibration);
    EXPECT_TRUE(read.sound);
    EXPECT_TRUE(read.colorSymbols);

    // The next run, on the same store, starts with them.
    auto store = std::make_unique<MemoryKeyValueStore>();
    store->SetString(Settings::kKey, stored);
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->log().setEcho(false);
    engine->SetStore(std::move(store));
    EXPECT_FALSE(Settings::values().music);
    EXPECT_FALSE(Settings::values().vibration);
}

TEST_F(SettingsTest, ARecordFromBeforeTheMusicSwitchPlaysMusicAndKeepsTheRest) {
    Settings::Values read;
    ASSERT_TRUE(Settings::FromJson(R"({"sound":false,"vibration":true,"colorSymbols":false})", read));
    EXPECT_TRUE(read.music);
    EXPECT_FALSE(read.sound);
    EXPECT_FALSE(read.colorSymbols);
    // A switch that is not on or off is not a record of ours.
    EXPECT_FALSE(Settings::FromJson(R"({"music":"loud"})", read));
}

TEST_F(SettingsTest, SoundAndMusicMuteTheirOwnSoundsOnly) {
    struct Case {
        bool sound, music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        Settings::setSound(c.sound);
        Settings::setMusic(c.music);
        Settings::Apply();
        EXPECT_EQ(engine->audio().muted(AudioBus::Effects), !c.sound) << c.sound << c.music;
        EXPECT_EQ(engine->audio().muted(AudioBus::Music), !c.music) << c.sound << c.music;
    }
}

}  // namespace
}  // namespace ym
