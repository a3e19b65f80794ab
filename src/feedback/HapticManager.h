#pragma once

#include "platform/core/Component.h"

namespace ym {

// All haptic pulses go through the one live manager, which keeps them at least m_MinTime apart:
// a pulse asked for too early is dropped, not delayed. It can also repeat pulses on its own.
class HapticManager : public Component {
public:
    enum class VibrateType { Default = 0, RepeatLimit = 1, RepeatUnlimit = 2 };
    static constexpr int kPulseMilliseconds = 10;

    // Level data.
    float m_MinTime = 0.2f;

    static HapticManager* instance() { return s_Instance; }

    float MinTime() const { return m_MinTime; }
    void setMinTime(float t) { m_MinTime = t; }
    VibrateType vibrateType() const { return m_VibrateType; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // One pulse through the live manager; nothing without one.
    static void VibrateOne();
    // One pulse unless the minimum interval has not passed yet; true when a pulse was given.
    bool Vibrate();
    // maxCount pulses at the interval, or without end for 0; a negative count changes nothing.
    void StartVibrateRepeat(int maxCount = 0);
    void StopVibrate();

protected:
    static void setInstance(HapticManager* manager) { s_Instance = manager; }

private:
    static HapticManager* s_Instance;
    int m_Count = 0;
    int m_MaxCount = 0;
    float m_Time = 0.0f;
    VibrateType m_VibrateType = VibrateType::Default;
};

}  // namespace ym
