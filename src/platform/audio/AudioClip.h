#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ym {

// A sound held in memory: mono samples in -1..1 at a sample rate. The game makes its sounds in code, so a
// clip is built from samples rather than loaded.
class AudioClip {
public:
    // Samples outside -1..1 are clamped, so that a synthesised sound cannot clip in the mixer.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return m_Name; }
    int sampleRate() const { return m_SampleRate; }
    const std::vector<float>& samples() const { return m_Samples; }
    std::size_t sampleCount() const { return m_Samples.size(); }
    // Length in seconds; 0 for a clip without samples or with a sample rate that is not positive.
    float duration() const;

private:
    std::string m_Name;
    int m_SampleRate;
    std::vector<float> m_Samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace ym
