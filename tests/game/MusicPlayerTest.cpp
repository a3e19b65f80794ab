// The background music: one loop for the whole run, on the music bus, stepping back under the
// effects and coming back after them.
#include "game/MusicPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "art/YardSounds.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "support/GameFixture.h"

namespace ym {
namespace {

class MusicPlayerTest : public test::GameTest {
protected:
    RecordingAudioBackend& Audio() const { return dynamic_cast<RecordingAudioBackend&>(engine->audio()); }
    int MusicStarts() const {
        const auto& events = Audio().events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == RecordingAudioBackend::Event::Kind::Play && e.clipName == YardSounds::kMusic;
        }));
    }
    float MusicGain() const { return engine->audio().gain(AudioBus::Music); }
};

TEST_F(MusicPlayerTest, TheMusicLoopsOnTheMusicBusOnceForTheWholeRun) {
    RegisterLevel("Level_1", test::kTwoMoveLevel);
    RegisterLevel("Level_2", test::kTwoMoveLevel);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(MusicStarts(), 1);
    const auto& events = Audio().events();
    const auto played = std::find_if(events.begin(), events.end(),
                                     [](const auto& e) { return e.clipName == YardSounds::kMusic; });
    EXPECT_TRUE(played->loop);
    EXPECT_EQ(played->bus, AudioBus::Music);
    const MusicPlayer* player = FindFirst<MusicPlayer>();
    ASSERT_NE(player, nullptr);

    // A won level loads the next one: the music goes on, not again from its start.
    Play("A>B A>C");
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Level_2"; }, 10.0));
    EXPECT_EQ(FindFirst<MusicPlayer>(), player);
    EXPECT_TRUE(player->m_Source->isPlaying());
    EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(MusicPlayerTest, TheMusicStepsBackWhileAnEffectSoundsAndComesBackAfter) {
    RegisterLevel("Level_1", test::kTwoMoveLevel);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(runner->WaitIdle());
    StepSeconds(2.0);
    ASSERT_FLOAT_EQ(MusicGain(), 1.0f);

    // An effect of a second: the music glides down, never below its ducked gain, and stays down.
    auto* effect = SceneObject::Create("Effect")->AddComponent<AudioSource>();
    effect->setClip(std::make_shared<AudioClip>("hum", 1000, std::vector<float>(1000, 0.1f)));
    Step();
    effect->Play();
    StepSeconds(0.05);
    const float early = MusicGain();
    EXPECT_LT(early, 1.0f);
    EXPECT_GT(early, MusicPlayer::kDucked) << "a glide, not a jump";
    StepSeconds(0.8);
    EXPECT_NEAR(MusicGain(), MusicPlayer::kDucked, 0.03f);
    EXPECT_GE(MusicGain(), MusicPlayer::kDucked);

    // Once it is over, the music comes back up all the way.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);

    // With the Sound switch off the effects are not heard, and the music has nothing to step back for.
    engine->audio().setMuted(AudioBus::Effects, true);
    effect->Play();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);
}

}  // namespace
}  // namespace ym
