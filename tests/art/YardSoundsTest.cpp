// The game's synthesised sounds: each one there under its name, audible, never driven into the
// clamp (which would distort it), short, and ending in silence so that it does not click off.
#include "art/YardSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"

namespace ym {
namespace {

TEST(YardSoundsTest, EverySoundIsCleanShortAndAudible) {
    const char* names[] = {YardSounds::kSelect,   YardSounds::kSend,       YardSounds::kBump,
                           YardSounds::kConfetti, YardSounds::kLocomotive, YardSounds::kCoin,
                           YardSounds::kPurchase, YardSounds::kUnlock,     YardSounds::kExplosion,
                           YardSounds::kClick,    YardSounds::kWin};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto clip = YardSounds::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->duration(), 0.05f);
        EXPECT_LE(clip->duration(), 2.0f) << "the locomotive's loop is the longest";
        float peak = 0.0f;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << "too quiet to hear";
        EXPECT_LT(peak, 0.999f) << "driven into the clamp";
        EXPECT_LT(std::abs(clip->samples().back()), 1e-3f) << "clicks off";
    }
    EXPECT_EQ(YardSounds::Get("no such sound"), nullptr);
}

}  // namespace
}  // namespace ym
