#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Layers.h"

namespace ym {

// A directional light: shines along its object's forward axis from infinitely far away, like the
// sun. The renderer lights lit materials with every active, enabled light and casts shadows from
// the first one that has them on.
class Light : public Component {
public:
    const Vec4& color() const { return m_Color; }
    void setColor(const Vec4& c) { m_Color = c; }
    float intensity() const { return m_Intensity; }
    void setIntensity(float i) { m_Intensity = i; }
    bool shadows() const { return m_Shadows; }
    void setShadows(bool s) { m_Shadows = s; }
    // 0 (no darkening) to 1 (shadowed parts get no light from this light).
    float shadowStrength() const { return m_ShadowStrength; }
    void setShadowStrength(float s) { m_ShadowStrength = s; }
    // The light added everywhere, whatever faces it, as a fraction of its colour times intensity.
    float ambient() const { return m_Ambient; }
    void setAmbient(float a) { m_Ambient = a; }
    uint32_t cullingMask() const { return m_CullingMask; }
    void setCullingMask(uint32_t mask) { m_CullingMask = mask; }

    // The unit direction in which the light travels (its object's forward axis).
    Vec3 direction() const;

private:
    Vec4 m_Color{1.0f, 0.96f, 0.88f, 1.0f};
    float m_Intensity = 1.0f;
    bool m_Shadows = true;
    float m_ShadowStrength = 0.6f;
    float m_Ambient = 0.35f;
    uint32_t m_CullingMask = Layers::kAll;
};

}  // namespace ym
