#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace ym {
namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_Old) {
            setenv(m_Name, m_Old->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class SdlAudioDeviceTest : public test::EngineTest {};

TEST_F(SdlAudioDeviceTest, ADriverNamedInTheEnvironmentThatFailsFallsBackToTheDummyOne) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_GT(device.frequency(), 0);
    device.Close();
    // The fallback does not stay: the next open asks for the driver the environment names.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "no-such-driver");
}

TEST_F(SdlAudioDeviceTest, PausingHoldsEverySoundAndResumingLetsThemGoOn) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    std::vector<Uint8> silence(4096, 0);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    ASSERT_NE(chunk, nullptr);
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    ASSERT_GE(channel, 0) << Mix_GetError();

    // SDL_mixer marks a paused channel with the tick count, which reads 0 (not paused) during SDL's
    // first millisecond: a game is never paused that early.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    device.SetPaused(true);
    EXPECT_TRUE(device.paused());
    EXPECT_EQ(Mix_Paused(channel), 1);
    device.SetPaused(false);
    EXPECT_FALSE(device.paused());
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_EQ(Mix_Playing(channel), 1);

    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
    device.Close();
}

}  // namespace
}  // namespace ym
