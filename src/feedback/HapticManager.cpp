#include "feedback/HapticManager.h"

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/Vibrator.h"
#include "profile/Settings.h"

namespace ym {

HapticManager* HapticManager::s_Instance = nullptr;

void HapticManager::OnCreate() {
    if (s_Instance) {
        // A manager from an earlier scene lives on; this copy goes.
        Destroy(&sceneObject());
        return;
    }
    setInstance(this);
    m_Time = m_MinTime;  // the very first request pulses at once
    sceneObject().SetKeepAlive();
}

void HapticManager::OnDestroy() {
    if (s_Instance == this) setInstance(nullptr);
}

void HapticManager::VibrateOne() {
    if (s_Instance) s_Instance->Vibrate();
}

bool HapticManager::Vibrate() {
    if (m_Time < m_MinTime) return false;
    // Switched off in the settings: the timing stays the same, the device stays still.
    if (Settings::values().vibration) Engine::Current().vibrator().Pulse(kPulseMilliseconds);
    m_Time = 0.0f;
    return true;
}

void HapticManager::OnUpdate() {
    m_Time += Time::deltaTime();
    switch (m_VibrateType) {
        case VibrateType::RepeatUnlimit:
            Vibrate();
            break;
        case VibrateType::RepeatLimit:
            if (Vibrate()) ++m_Count;
            if (m_Count >= m_MaxCount) m_VibrateType = VibrateType::Default;
            break;
        case VibrateType::Default:
            break;
    }
}

void HapticManager::StartVibrateRepeat(int maxCount) {
    if (maxCount < 0) return;
    if (maxCount > 0) {
        m_VibrateType = VibrateType::RepeatLimit;
        m_Count = 0;
        m_MaxCount = maxCount;
    } else {
        m_VibrateType = VibrateType::RepeatUnlimit;
    }
}

void HapticManager::StopVibrate() {
    m_VibrateType = VibrateType::Default;
}

}  // namespace ym
