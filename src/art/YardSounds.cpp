/*
 * Synthesises the game's short sounds as lists of samples. A Synth starts as silence of a fixed
 * length, tones and noises are added on top of each other at their own start times, and Make then
 * closes it into a named clip. The first lookup builds the whole set, and later ones share those
 * clips.
 */
#include "art/YardSounds.h"

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ym {

namespace {

// Samples per second, used both to turn seconds into sample counts and to label the finished clip,
// so pitch and length stay right if it changes.
constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

// A small additive synthesiser: enough for clean, short game sounds.
class Synth {
public:
    // Fractions of a sample are dropped: 0.25 s gives 5512 samples.
    explicit Synth(float seconds) : m_Samples(static_cast<std::size_t>(seconds * kRate), 0.0f) {}

    // A tone sweeping from f0 to f1 Hz, with a quick attack and an exponential decay.
    Synth& Tone(float start, float length, float f0, float f1, float gain, float decay, bool square = false) {
        // The phase is summed step by step because the frequency changes. Taking the sine of
        // frequency times time would overshoot the sweep: 660 to 880 Hz would end at 1100.
        float phase = 0.0f;
        const auto begin = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        // Whatever reaches past the end of the buffer is cut off, so the length given to the
        // constructor decides how long the sound is.
        for (std::size_t i = 0; i < count && begin + i < m_Samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float f = f0 + (f1 - f0) * (t / length);
            phase += kTau * f / kRate;
            const float attack = std::min(1.0f, t / 0.005f);
            // `decay` is a rate per second: 22 leaves about 5% of the level after 0.14 s.
            const float env = attack * std::exp(-t * decay);
            float v = std::sin(phase);
            // A square wave carries more energy than a sine of the same height, so it is held to
            // 0.6.
            if (square) v = v > 0 ? 0.6f : -0.6f;
            m_Samples[begin + i] += v * gain * env;
        }
        return *this;
    }

    // Filtered noise: low `smoothing` keeps only the rumble.
    Synth& Noise(float start, float length, float gain, float decay, float smoothing, unsigned seed = 7) {
        // A fixed seed gives the same noise on each run; layers that should differ need different
        // seeds.
        std::minstd_rand rng(seed);
        std::uniform_real_distribution<float> white(-1.0f, 1.0f);
        float low = 0.0f;
        const auto begin = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        for (std::size_t i = 0; i < count && begin + i < m_Samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Moves a fraction of the way to each new random value. At 0.05 quick changes are
            // mostly lost and a quiet rumble is left; at 1 the noise would pass unfiltered.
            low += (white(rng) - low) * smoothing;
            m_Samples[begin + i] += low * gain * std::exp(-t * decay) * std::min(1.0f, t / 0.003f);
        }
        return *this;
    }

    // Call it last and once: it moves the samples out into the clip.
    std::shared_ptr<const AudioClip> Make(const char* name) {
        // A short fade at the end so that no sound clicks off.
        const std::size_t fade = std::min<std::size_t>(m_Samples.size(), kRate / 100);
        // Counts back from the last sample, which becomes 0, over 220 samples or about 10 ms. An
        // empty buffer gives a fade of 0 and skips the loop.
        for (std::size_t i = 0; i < fade; ++i)
            m_Samples[m_Samples.size() - 1 - i] *= static_cast<float>(i) / fade;
        return std::make_shared<AudioClip>(name, kRate, std::move(m_Samples));
    }

private:
    std::vector<float> m_Samples;
};

std::map<std::string, std::shared_ptr<const AudioClip>> MakeAll() {
    std::map<std::string, std::shared_ptr<const AudioClip>> s;
    s[YardSounds::kSelect] = Synth(0.14f).Tone(0, 0.14f, 660, 880, 0.35f, 22).Make(YardSounds::kSelect);
    s[YardSounds::kSend] = Synth(0.25f)
                               .Tone(0, 0.25f, 520, 390, 0.3f, 12)
                               .Tone(0.03f, 0.2f, 780, 585, 0.15f, 14)
                               .Make(YardSounds::kSend);
    s[YardSounds::kBump] =
        Synth(0.2f).Noise(0, 0.2f, 0.5f, 28, 0.15f).Tone(0, 0.12f, 140, 90, 0.4f, 30).Make(YardSounds::kBump);
    s[YardSounds::kConfetti] = Synth(0.6f)
                                   .Noise(0, 0.15f, 0.35f, 25, 0.6f, 3)
                                   .Tone(0.05f, 0.5f, 784, 784, 0.18f, 6)
                                   .Tone(0.12f, 0.45f, 988, 988, 0.16f, 6)
                                   .Tone(0.19f, 0.4f, 1175, 1175, 0.16f, 6)
                                   .Make(YardSounds::kConfetti);
    {
        // The run: a chugging engine that fades out over the run.
        Synth chug(2.0f);
        // Puffs start 0.16 s apart and last 0.14 s; the twelfth ends at 1.9 s, inside the 2 s
        // buffer. The seed changes with `i` so that they do not sound identical.
        for (int i = 0; i < 12; ++i)
            chug.Noise(static_cast<float>(i) * 0.16f, 0.14f, 0.35f, 18, 0.08f, 11 + i);
        chug.Tone(0, 0.5f, 440, 440, 0.2f, 3, true).Tone(0, 0.5f, 554, 554, 0.12f, 3, true);
        s[YardSounds::kLocomotive] = chug.Make(YardSounds::kLocomotive);
    }
    // The second note starts 0.01 s before the first ends, so there is no gap, and it runs to the
    // end of the buffer.
    s[YardSounds::kCoin] = Synth(0.35f)
                               .Tone(0, 0.08f, 988, 988, 0.3f, 10)
                               .Tone(0.07f, 0.28f, 1319, 1319, 0.3f, 9)
                               .Make(YardSounds::kCoin);
    s[YardSounds::kPurchase] = Synth(0.45f)
                                   .Tone(0, 0.15f, 523, 523, 0.25f, 8)
                                   .Tone(0.1f, 0.15f, 659, 659, 0.25f, 8)
                                   .Tone(0.2f, 0.25f, 1047, 1047, 0.25f, 7)
                                   .Make(YardSounds::kPurchase);
    s[YardSounds::kUnlock] = Synth(0.3f)
                                 .Noise(0, 0.05f, 0.3f, 60, 0.7f, 5)
                                 .Tone(0.03f, 0.25f, 1200, 1500, 0.2f, 12)
                                 .Make(YardSounds::kUnlock);
    // The slow decay of 3.5 lets the rumble last the full 1.2 s, while the falling tone under it
    // stops halfway.
    s[YardSounds::kExplosion] = Synth(1.2f)
                                    .Noise(0, 1.2f, 0.9f, 3.5f, 0.05f, 9)
                                    .Tone(0, 0.6f, 90, 40, 0.5f, 5)
                                    .Make(YardSounds::kExplosion);
    // A rising major arpeggio with a held chord: the level is won.
    s[YardSounds::kWin] = Synth(1.3f)
                              .Tone(0.0f, 0.3f, 523, 523, 0.22f, 7)
                              .Tone(0.12f, 0.3f, 659, 659, 0.22f, 7)
                              .Tone(0.24f, 0.3f, 784, 784, 0.22f, 7)
                              .Tone(0.36f, 0.9f, 1047, 1047, 0.2f, 3.5f)
                              .Tone(0.36f, 0.9f, 784, 784, 0.12f, 3.5f)
                              .Tone(0.36f, 0.9f, 659, 659, 0.1f, 3.5f)
                              .Make(YardSounds::kWin);
    // A smoothing of 0.8 keeps the noise bright, and a decay of 80 makes it a tick.
    s[YardSounds::kClick] = Synth(0.08f)
                                .Noise(0, 0.04f, 0.4f, 80, 0.8f, 13)
                                .Tone(0, 0.06f, 1800, 1400, 0.2f, 40)
                                .Make(YardSounds::kClick);
    return s;
}

}  // namespace

// The static is filled on the first call, which therefore takes the time to synthesise the whole
// set.
std::shared_ptr<const AudioClip> YardSounds::Get(const std::string& name) {
    static const auto sounds = MakeAll();
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

}  // namespace ym
