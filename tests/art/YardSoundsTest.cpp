// The game's synthesised sounds: each one there under its name, audible, never driven into the
// clamp (which would distort it), short, and ending in silence so that it does not click off.
#include "art/YardSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ym {
namespace {

TEST(YardSoundsTest, EverySoundIsCleanShortAndAudible) {
    const char* names[] = {YardSounds::kSelect,   YardSounds::kSend,       YardSounds::kBump,
                           YardSounds::kConfetti, YardSounds::kLocomotive, YardSounds::kCoin,
                           YardSounds::kPurchase, YardSounds::kUnlock,     YardSounds::kExplosion,
                           YardSounds::kClick,    YardSounds::kWin,        YardSounds::kLastTurn};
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

// The music plays under everything for the whole run: a loop long enough not to tire, quieter than
// the effects, and joining its end to its start with no jump a speaker would click on.
TEST(YardSoundsTest, TheMusicIsAQuietLongLoopWithoutASeam) {
    const auto music = YardSounds::Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name(), YardSounds::kMusic);
    EXPECT_GT(music->duration(), 15.0f);
    EXPECT_LT(music->duration(), 40.0f);
    const std::vector<float>& s = music->samples();
    float peak = 0.0f, step = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.1f) << "too quiet to hear";
    float effects = 0.0f;
    for (float v : YardSounds::Get(YardSounds::kSelect)->samples()) effects = std::max(effects, std::abs(v));
    EXPECT_LT(peak, effects) << "the music is quieter than a tap's sound";
    EXPECT_LE(std::abs(s.front() - s.back()), step) << "a jump where the loop comes round";
    // Never a bar of silence: every second has something in it.
    const auto second = static_cast<std::size_t>(music->sampleRate());
    for (std::size_t at = 0; at + second <= s.size(); at += second) {
        float loudest = 0.0f;
        for (std::size_t i = at; i < at + second; ++i) loudest = std::max(loudest, std::abs(s[i]));
        EXPECT_GT(loudest, peak * 0.2f) << "near silence at " << at / second << " s";
    }
}

}  // namespace
}  // namespace ym
