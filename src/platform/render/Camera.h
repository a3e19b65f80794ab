#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/render/Layers.h"

namespace ym {

// A camera: looks along its object's forward axis (+z) over the whole screen. Screen points are in
// pixels from the bottom left; their z is the depth in world units in front of the camera.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    // The first active, enabled camera whose object is tagged "MainCamera", in creation order.
    static Camera* main();
    static constexpr const char* kMainCameraTag = "MainCamera";

    ClearFlags clearFlags() const { return m_ClearFlags; }
    void setClearFlags(ClearFlags flags) { m_ClearFlags = flags; }
    const Vec4& backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(const Vec4& c) { m_BackgroundColor = c; }

    bool orthographic() const { return m_Orthographic; }
    void setOrthographic(bool ortho) { m_Orthographic = ortho; }
    // Half the view height in world units, for orthographic cameras.
    float orthographicSize() const { return m_OrthographicSize; }
    void setOrthographicSize(float size) { m_OrthographicSize = size; }
    // Vertical field of view in degrees, for perspective cameras.
    float fieldOfView() const { return m_FieldOfView; }
    void setFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float nearClip() const { return m_Near; }
    void setNearClip(float d) { m_Near = d; }
    float farClip() const { return m_Far; }
    void setFarClip(float d) { m_Far = d; }
    // Draw order: cameras with a smaller depth draw first.
    float depth() const { return m_Depth; }
    void setDepth(float d) { m_Depth = d; }
    uint32_t cullingMask() const { return m_CullingMask; }
    void setCullingMask(uint32_t mask) { m_CullingMask = mask; }

    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

private:
    ClearFlags m_ClearFlags = ClearFlags::Skybox;
    Vec4 m_BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = Layers::kAll;
};

}  // namespace ym
