/*
 * Drives the mixer backend over SDL's channels and checks its bookkeeping: how many channels a
 * source holds, whether its main sound still plays, and how many bytes a converted clip takes.
 * Most tests use the backend the host has installed in the engine, which SetUp fetches with a
 * cast; the last one builds its own over a device that was never opened. Sounds belong to an
 * ObjectId, so most tests get by with two made-up ids and no scene objects.
 */
#include "platform/sdl/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WindowFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace ym {
namespace {

// A quiet tone at the rate the game synthesises its sounds at. The dummy driver mixes in real time,
// so a sound a test expects to be still playing lasts far longer than any test takes.
AudioClipRef Tone(const char* name, float seconds = 10.0f, int rate = 22050) {
    // With the defaults this is 10 * 22050 = 220500 samples; a fraction of a sample is cut off.
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    return std::make_shared<AudioClip>(name, rate, std::move(samples));
}

// The window tests run SDL's dummy audio driver: sound is mixed in real time and heard by nobody.
class SdlMixerAudioBackendTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before host() is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(host().audio().isOpen());
        backend = dynamic_cast<SdlMixerAudioBackend*>(&engine->audio());
        ASSERT_NE(backend, nullptr) << "the host installs the mixer backend over an open device";
        ASSERT_TRUE(backend->active());
    }
    int Errors() const {
        int errors = 0;
        for (const LogSink::Line& line : engine->log().lines())
            if (line.level == LogSink::Level::Error) ++errors;
        return errors;
    }

    SdlMixerAudioBackend* backend = nullptr;
    const ObjectId source{1, 1};
    const ObjectId other{2, 1};
};

TEST_F(SdlMixerAudioBackendTest, PlaysLoopsLaysOneShotsOverAndStopsThemAll) {
    const AudioClipRef hum = Tone("hum");
    const AudioClipRef click = Tone("click");
    backend->Play(source, hum, 0.8f, true);
    EXPECT_TRUE(backend->IsPlaying(source));
    backend->PlayOneShot(source, click, 0.5f);
    backend->PlayOneShot(source, click, 0.5f);
    // One looping main sound and two one-shots: playing the same clip again takes another channel
    // instead of restarting the first.
    EXPECT_EQ(backend->ChannelsOf(source), 3);
    backend->SetVolume(source, 0.2f);
    EXPECT_TRUE(backend->IsPlaying(source));

    backend->Stop(source);
    EXPECT_FALSE(backend->IsPlaying(source));
    EXPECT_EQ(backend->ChannelsOf(source), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SdlMixerAudioBackendTest, PlayReplacesTheMainSoundAndLeavesOtherSourcesAlone) {
    backend->Play(source, Tone("first"), 1.0f, true);
    backend->Play(other, Tone("theirs"), 1.0f, true);
    backend->Play(source, Tone("second"), 1.0f, true);
    // Still 1 and not 2, as the second Play took the place of the first.
    EXPECT_EQ(backend->ChannelsOf(source), 1);
    EXPECT_TRUE(backend->IsPlaying(source));

    backend->Stop(source);
    EXPECT_TRUE(backend->IsPlaying(other));
    EXPECT_EQ(backend->ChannelsOf(other), 1);
}

TEST_F(SdlMixerAudioBackendTest, EachClipIsConvertedOnceToTheDevicesFormat) {
    const AudioClipRef clip = Tone("chime", 0.5f, 22050);
    backend->PlayOneShot(source, clip, 1.0f);
    backend->PlayOneShot(other, clip, 1.0f);
    backend->Play(source, clip, 1.0f, false);
    // Two sources and both ways of playing share one conversion.
    EXPECT_EQ(backend->convertedClips(), 1u);

    const SdlAudioDevice& device = host().audio();
    // The clip has 0.5 * 22050 = 11025 samples. On a 44100 Hz stereo device with 2-byte samples
    // that makes 11025 * 2 * 2 * 2 = 88200 bytes. The 1% margin leaves room for rounding in the
    // resampler. The cast comes first so that the division is not done in integers.
    const double expected = static_cast<double>(clip->sampleCount()) * device.frequency() /
                            clip->sampleRate() * device.channels() * device.sampleBytes();
    EXPECT_NEAR(static_cast<double>(backend->ConvertedBytes(*clip)), expected, expected * 0.01);
    EXPECT_EQ(backend->ConvertedBytes(*Tone("never played")), 0u);
}

TEST_F(SdlMixerAudioBackendTest, OneShotsBeyondTheChannelsGiveWayButNotTheMainSounds) {
    backend->Play(source, Tone("engine"), 1.0f, true);
    const AudioClipRef pop = Tone("pop");
    // Eight more than there are channels, so the later one-shots can only play by taking a channel
    // from an earlier one.
    for (int i = 0; i < SdlMixerAudioBackend::kChannels + 8; ++i) backend->PlayOneShot(other, pop, 1.0f);
    EXPECT_TRUE(backend->IsPlaying(source));
    // All channels but the one the looping main sound keeps.
    EXPECT_EQ(backend->ChannelsOf(other), SdlMixerAudioBackend::kChannels - 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SdlMixerAudioBackendTest, MutingSilencesWithoutStopping) {
    backend->Play(source, Tone("music"), 1.0f, true);
    backend->setMuted(AudioBus::Effects, true);
    EXPECT_TRUE(backend->muted(AudioBus::Effects));
    // A muted sound still counts as playing, so unmuting has something to bring back.
    EXPECT_TRUE(backend->IsPlaying(source));
    backend->setMuted(AudioBus::Effects, false);
    EXPECT_FALSE(backend->muted(AudioBus::Effects));
}

TEST_F(SdlMixerAudioBackendTest, NothingToPlayIsQuietlyNothing) {
    backend->Play(source, nullptr, 1.0f, false);
    // A clip without samples is asked to loop, and must be turned down just like the null clip
    // above.
    backend->Play(other, std::make_shared<AudioClip>("empty", 22050, std::vector<float>{}), 1.0f, true);
    EXPECT_FALSE(backend->IsPlaying(source));
    EXPECT_FALSE(backend->IsPlaying(other));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SdlMixerAudioBackendTest, AudioSourcesPlayThroughIt) {
    SceneObject* object = SceneObject::Create("Locomotive");
    auto* sound = object->AddComponent<AudioSource>();
    sound->setClip(Tone("chug"));
    sound->setLoop(true);
    Step();
    sound->Play();
    EXPECT_TRUE(sound->isPlaying());
    // Copied while the component exists, since the channels are looked up by id after it has been
    // destroyed.
    const ObjectId id = sound->id();
    EXPECT_EQ(backend->ChannelsOf(id), 1);
    // Its sounds stop with it.
    Destroy(object);
    // The check comes after a step, which gives the engine a frame to carry out the destruction.
    Step();
    EXPECT_EQ(backend->ChannelsOf(id), 0);
}

TEST_F(SdlMixerAudioBackendTest, DetachingHandsBackTheRecordingBackend) {
    host().Detach();
    // Asks the engine again, because the fixture's pointer was taken before the host detached.
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&engine->audio()), nullptr);
}

TEST(SdlMixerAudioBackendClosedTest, WithoutADeviceEverythingIsSilent) {
    Engine engine;
    engine.log().setEcho(false);
    // Open is not called on this device, so the backend stays inactive and each call below has to
    // cope with that.
    const SdlAudioDevice closed;
    SdlMixerAudioBackend backend(closed);
    EXPECT_FALSE(backend.active());
    const ObjectId source{1, 1};
    backend.Play(source, Tone("unheard"), 1.0f, true);
    backend.PlayOneShot(source, Tone("unheard"), 1.0f);
    backend.SetVolume(source, 0.5f);
    EXPECT_FALSE(backend.IsPlaying(source));
    backend.Stop(source);
    backend.setMuted(AudioBus::Effects, true);
    backend.setGain(AudioBus::Music, 0.5f);
    // Stricter than counting errors: a warning or a plain message would fail this too.
    EXPECT_TRUE(engine.log().lines().empty());
}

}  // namespace
}  // namespace ym
