/*
 * Stores a sound's samples, cleaned on construction, and derives its length from their count.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace ym {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_Name(std::move(name)), m_SampleRate(sampleRate), m_Samples(std::move(samples)) {
    // NaN would poison the mix; it becomes silence.
    for (float& s : m_Samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

float AudioClip::duration() const {
    if (m_SampleRate <= 0) return 0.0f;
    // Divided in double and narrowed last: 22050 samples at 44100 per second give 0.5.
    return static_cast<float>(static_cast<double>(m_Samples.size()) / m_SampleRate);
}

}  // namespace ym
