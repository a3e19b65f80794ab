#pragma once

#include "platform/math/Math.h"

namespace ym {

class Camera;

// The depth of the scene as the directional light sees it, in a texture the mesh shader compares
// against (hardware filtered, sampled a few times for soft edges).
class ShadowMap {
public:
    static constexpr int kDefaultSize = 2048;
    // How far from the camera the ground gets shadows, at most.
    static constexpr float kMaxDistance = 80.0f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Needs the GL context current. False (and logged) when the driver refuses the depth target.
    bool Create(int size);
    void Release();
    bool ready() const { return m_Framebuffer != 0; }
    int size() const { return m_Size; }
    unsigned int framebuffer() const { return m_Framebuffer; }
    unsigned int texture() const { return m_Texture; }

    // A second depth target of the same size for what seldom moves: drawn only when that changes,
    // and copied into the map at the start of every frame's shadows. Made on first use; false (and
    // logged) when the driver refuses it, and the map is then drawn whole every frame.
    bool EnsureStaticLayer();
    unsigned int staticFramebuffer() const { return m_StaticFramebuffer; }
    // Overwrites the map's depth with the static layer's, binding the map's framebuffer.
    void CopyStaticLayer() const;

    // The light's view and projection, fitted to what `camera` sees of the ground plane at `groundY`
    // and of the casters in the box (castersMin, castersMax) standing on it, so that the map's texels
    // are spent where the player looks. `lightDirection` is the way the light travels.
    static Mat4 Fit(const Camera& camera, const Vec3& lightDirection, const Vec3& castersMin,
                    const Vec3& castersMax, float groundY);
    // World to shadow map coordinates: x, y in 0..1 over the map, z the depth 0..1.
    static Mat4 TextureMatrix(const Mat4& lightViewProjection);

private:
    static bool MakeTarget(int size, unsigned int& framebuffer, unsigned int& texture, const char* what);
    static void FreeTarget(unsigned int& framebuffer, unsigned int& texture);

    unsigned int m_Framebuffer = 0;
    unsigned int m_Texture = 0;
    unsigned int m_StaticFramebuffer = 0;
    unsigned int m_StaticTexture = 0;
    bool m_StaticFailed = false;
    int m_Size = 0;
};

}  // namespace ym
