/*
 * Checks what an AudioSource asks of its backend and when it counts as playing. Most tests put a
 * source on a new scene object, step the engine and compare the recorded Play, Volume and Stop
 * events, or isPlaying(), with what is expected. An event carries the frame in which it was made,
 * so the order of calls and steps matters. The two AudioClip tests need no engine and cover how a
 * clip derives its length and limits its samples.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioBackend.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

using Kind = RecordingAudioBackend::Event::Kind;

// A clip of constant samples at 1000 per second, so 0.5 s gives 500 samples and the length follows
// from the count. The cast drops any part of a sample.
AudioClipRef MakeClip(const std::string& name, float seconds) {
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(
        name, kRate, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.25f));
}

class AudioSourceTest : public test::EngineTest {
protected:
    // The cast is not checked: it relies on the engine fixture running with a
    // RecordingAudioBackend.
    RecordingAudioBackend& backend() { return static_cast<RecordingAudioBackend&>(engine->audio()); }

    // The object's name is what the backend records, so tests tell sources apart by it. A null
    // clip is allowed and makes a source with no sound of its own.
    AudioSource* MakeSource(const std::string& objectName, AudioClipRef clip) {
        auto* source = SceneObject::Create(objectName)->AddComponent<AudioSource>();
        source->setClip(std::move(clip));
        return source;
    }
};

TEST(AudioClipTest, DurationFollowsSampleCountAndRate) {
    EXPECT_FLOAT_EQ(AudioClip("a", 44100, std::vector<float>(22050)).duration(), 0.5f);
    EXPECT_FLOAT_EQ(AudioClip("empty", 44100, {}).duration(), 0.0f);
    // A rate of 0 gives a length of 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(AudioClip("no rate", 0, std::vector<float>(100)).duration(), 0.0f);
}

TEST(AudioClipTest, SamplesAreKeptInRange) {
    const AudioClip clip("loud", 8000, {2.0f, -3.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()});
    // NaN has to become 0 for this to hold, since a NaN never equals anything, itself included.
    EXPECT_EQ(clip.samples(), (std::vector<float>{1.0f, -1.0f, 0.5f, 0.0f}));
}

TEST_F(AudioSourceTest, PlayVolumeAndStopReachTheBackendInOrder) {
    AudioSource* source = MakeSource("branch", MakeClip("select", 0.5f));
    source->setVolume(0.8f);  // not playing yet: nothing to tell the backend
    Step();
    source->Play();
    Step();
    source->setVolume(0.5f);
    source->setVolume(0.5f);  // unchanged: no second request
    Step();
    source->Stop();
    source->setVolume(0.1f);  // stopped: nothing reaches the backend

    const auto& e = backend().events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, Kind::Play);
    // Play was called after one Step, so it carries frame 1. The volume set before it travels with
    // the Play event instead of making one of its own.
    EXPECT_EQ(e[0].frame, 1);
    EXPECT_EQ(e[0].objectName, "branch");
    EXPECT_EQ(e[0].clipName, "select");
    EXPECT_FLOAT_EQ(e[0].volume, 0.8f);
    EXPECT_FALSE(e[0].loop);
    EXPECT_EQ(e[1].kind, Kind::Volume);
    EXPECT_EQ(e[1].frame, 2);
    EXPECT_FLOAT_EQ(e[1].volume, 0.5f);
    EXPECT_EQ(e[2].kind, Kind::Stop);
    EXPECT_EQ(e[2].frame, 3);
    EXPECT_EQ(e[2].clipName, "select");
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedToZeroToOne) {
    // NaN fails every ordered comparison, so it needs a rule of its own: it becomes 0, that is
    // silence, while infinity is clamped like any large number.
    const std::pair<float, float> table[] = {
        {-0.5f, 0.0f},
        {0.0f, 0.0f},
        {0.3f, 0.3f},
        {1.0f, 1.0f},
        {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    AudioSource* source = MakeSource("s", MakeClip("c", 1.0f));
    for (const auto& [given, kept] : table) {
        source->setVolume(given);
        EXPECT_FLOAT_EQ(source->volume(), kept) << given;
    }
    source->setVolume(2.0f);
    source->Play();
    EXPECT_FLOAT_EQ(backend().events().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, PlayingEndsAfterTheClipsLengthOfRealTime) {
    AudioSource* source = MakeSource("s", MakeClip("half", 0.5f));
    // Paused game time must not hold the sound: it runs on real time.
    Time::setTimeScale(0.0f);
    Step();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepFrames(29);
    EXPECT_TRUE(source->isPlaying()) << "29/60 s into a 0.5 s clip";
    Step();
    EXPECT_FALSE(source->isPlaying()) << "30/60 s: the clip is over";
}

TEST_F(AudioSourceTest, LoopingSoundPlaysUntilStopped) {
    AudioSource* source = MakeSource("engine", MakeClip("hum", 0.2f));
    source->setLoop(true);
    source->Play();
    // This is 25 lengths of the 0.2 s clip, so only looping can keep it playing.
    StepSeconds(5.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(backend().events().front().loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource* source = MakeSource("s", MakeClip("c", 0.5f));
    source->Play();
    StepSeconds(0.4);
    source->Play();
    StepSeconds(0.4);
    // It is 0.8 s since the first Play: without a restart the 0.5 s clip would be over by now.
    EXPECT_TRUE(source->isPlaying()) << "0.4 s after the restart of a 0.5 s clip";
    StepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().Count(Kind::Play, "s"), 2);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsSound) {
    struct Case {
        const char* name;
        bool destroyObject;  // else only the component
    };
    for (const Case& c : {Case{"whole object", true}, Case{"component alone", false}}) {
        // The same object name serves both rounds, so the first round's Stop must not be counted
        // in the second.
        backend().Clear();
        AudioSource* source = MakeSource("loco", MakeClip("moving", 1.0f));
        source->setLoop(true);
        source->Play();
        // Taken now because the source is gone once Step has carried out the destruction.
        const ObjectId id = source->id();
        if (c.destroyObject) {
            Destroy(&source->sceneObject());
        } else {
            Destroy(source);
        }
        Step();
        EXPECT_EQ(backend().Count(Kind::Stop, "loco"), 1) << c.name;
        EXPECT_EQ(backend().events().back().clipName, "moving") << c.name;
        EXPECT_FALSE(backend().IsPlaying(id)) << c.name;
    }
}

TEST_F(AudioSourceTest, DestroyingASilentSourceAsksNothing) {
    AudioSource* finished = MakeSource("finished", MakeClip("short", 0.1f));
    finished->Play();
    MakeSource("never", MakeClip("c", 1.0f));
    StepSeconds(0.5);
    // Drops the earlier Play, so that what is left can come only from the destruction.
    backend().Clear();
    Destroy(&finished->sceneObject());
    Step();
    EXPECT_TRUE(backend().events().empty());
}

TEST_F(AudioSourceTest, OneShotLaysOverTheMainSoundAndStopsWithTheSource) {
    AudioSource* source = MakeSource("confetti", MakeClip("fanfare", 2.0f));
    source->setVolume(0.8f);
    source->Play();
    source->PlayOneShot(MakeClip("pop", 0.3f), 0.5f);
    const auto& shot = backend().events().back();
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.clipName, "pop");
    // The shot's own scale times the source's volume: 0.5 x 0.8 = 0.4.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_TRUE(source->isPlaying()) << "a one-shot does not replace the main sound";

    // Only the one-shot sounds now; destroying the source must still stop it.
    source->Stop();
    source->PlayOneShot(MakeClip("pop", 0.3f), 1.0f);
    Destroy(&source->sceneObject());
    Step();
    // One Stop comes from Stop() and one from the destruction, when only the second shot is
    // sounding.
    EXPECT_EQ(backend().Count(Kind::Stop, "confetti"), 2);
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourceDoesNotPlay) {
    AudioSource* inactive = MakeSource("inactive", MakeClip("c", 1.0f));
    inactive->sceneObject().SetActive(false);
    AudioSource* disabled = MakeSource("disabled", MakeClip("c", 1.0f));
    disabled->setEnabled(false);
    AudioSource* empty = MakeSource("empty", nullptr);
    for (AudioSource* s : {inactive, disabled, empty}) {
        s->Play();
        s->PlayOneShot(MakeClip("c", 1.0f));
        EXPECT_FALSE(s->isPlaying()) << s->sceneObject().name();
    }
    // The source without a clip of its own may still play a one-shot; the other two ask nothing.
    ASSERT_EQ(backend().events().size(), 1u);
    EXPECT_EQ(backend().events()[0].objectName, "empty");
    EXPECT_TRUE(backend().events()[0].oneShot);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceStarts) {
    AudioSource* source = MakeSource("ambient", MakeClip("birds", 3.0f));
    // Set after the component was added and still in time, because the source starts in the next
    // Step and not in AddComponent.
    source->setPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(backend().events().front().frame, 1);
}

}  // namespace
}  // namespace ym
