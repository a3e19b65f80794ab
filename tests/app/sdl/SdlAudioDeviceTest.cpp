#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace ym
