#include "platform/sdl/SdlVibrator.h"

#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace ym {
namespace {

class SdlVibratorTest : public test::WindowTest {};

TEST_F(SdlVibratorTest, HostInstallsItAndDetachingHandsBackTheRecordingOne) {
    auto* vibrator = dynamic_cast<SdlVibrator*>(&engine->vibrator());
    ASSERT_NE(vibrator, nullptr);
    host().Detach();
    EXPECT_NE(dynamic_cast<RecordingVibrator*>(&engine->vibrator()), nullptr);
}

TEST_F(SdlVibratorTest, WithoutADevicePulsesDoNothingAndSayNothing) {
    SdlVibrator vibrator;
    // A machine without a vibrator or a rumbling controller, as the test machines are.
    if (vibrator.hasDevice()) GTEST_SKIP() << "this machine has a haptic device";
    for (int ms : {0, -5, 40, 100000}) vibrator.Pulse(ms);
    for (const LogSink::Line& line : engine->log().lines())
        EXPECT_NE(line.level, LogSink::Level::Error) << line.text;
}

}  // namespace
}  // namespace ym
