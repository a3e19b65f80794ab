#include "level/YardCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace ym {

void YardCamera::OnLateUpdate() {
    const ScreenState& s = Engine::Current().screen();
    const float aspect = s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
    if (std::abs(aspect - m_FramedAspect) > 1e-4f) Frame();
}

void YardCamera::Frame() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    m_FramedAspect = aspect;
    const float fov = glm::radians(camera->fieldOfView());
    const float pitch = glm::radians(m_Pitch);
    const Vec3 size = m_BoundsMax - m_BoundsMin;
    const float usable = std::max(0.3f, 1.0f - m_HudTop - m_HudBottom);
    // The yard's depth seen from the camera's tilt, plus the height of what stands on it.
    const float seenHeight = size.z * std::sin(pitch) + size.y * std::cos(pitch);
    const float tanHalf = std::tan(fov * 0.5f);
    const float byHeight = seenHeight / (2.0f * tanHalf * usable);
    const float byWidth = size.x / (2.0f * tanHalf * aspect);
    const float distance = std::max(byHeight, byWidth) * 1.08f;

    Vec3 centre = (m_BoundsMin + m_BoundsMax) * 0.5f;
    centre.y = m_BoundsMin.y;
    const Quat rotation = math::Euler(m_Pitch, 0.0f, 0.0f);
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    // Shift the view so that the yard sits in the band between the HUD areas.
    const float shift = (m_HudBottom - m_HudTop) * 0.5f * 2.0f * tanHalf * distance;
    const Vec3 up = rotation * Vec3(0, 1, 0);
    SceneObject& self = sceneObject();
    self.setRotation(rotation);
    self.setPosition(centre - forward * distance - up * shift);
    camera->setFarClip(distance * 4.0f + 100.0f);
}

}  // namespace ym
