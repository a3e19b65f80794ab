#pragma once

#include <vector>

namespace ym {

// The device's vibrator.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Pulse(int milliseconds) = 0;
};

// Keeps every pulse asked for (headless runs and tests).
class RecordingVibrator : public Vibrator {
public:
    void Pulse(int milliseconds) override;
    const std::vector<int>& pulses() const { return m_Pulses; }

private:
    std::vector<int> m_Pulses;
};

// A device without a vibrator, or a player who turned it off.
class NullVibrator : public Vibrator {
public:
    void Pulse(int) override {}
};

}  // namespace ym
