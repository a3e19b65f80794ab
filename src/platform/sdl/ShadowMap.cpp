/*
 * Makes the depth textures and framebuffers for shadows, and the matrices for drawing and reading
 * them. Create makes the map, and EnsureStaticLayer can then add a second target of the same size,
 * whose depth CopyStaticLayer puts into the map as a base for further drawing. Fit gives the
 * matrix that draws into the map, and TextureMatrix turns that matrix into one for lookups.
 * Making, copying and freeing targets needs the GL context current.
 */
#include "platform/sdl/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"

namespace ym {

ShadowMap::~ShadowMap() {
    Release();
}

bool ShadowMap::Create(int size) {
    // This frees the static layer too and forgets an earlier refusal, so the layer is made again
    // at the new size when next asked for.
    Release();
    m_Size = std::max(size, 16);
    return MakeTarget(m_Size, m_Framebuffer, m_Texture, "shadow map");
}

bool ShadowMap::EnsureStaticLayer() {
    if (m_StaticFramebuffer) return true;
    // A refusal is remembered until Release, so the driver is not asked, nor the error logged,
    // every frame.
    if (!m_Framebuffer || m_StaticFailed) return false;
    m_StaticFailed = !MakeTarget(m_Size, m_StaticFramebuffer, m_StaticTexture, "static shadow layer");
    return !m_StaticFailed;
}

void ShadowMap::CopyStaticLayer() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_StaticFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    // A depth blit needs matching formats and nearest filtering. MakeTarget gives both targets the
    // same format and size.
    glBlitFramebuffer(0, 0, m_Size, m_Size, 0, 0, m_Size, m_Size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

bool ShadowMap::MakeTarget(int size, unsigned int& framebuffer, unsigned int& texture, const char* what) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering with comparison gives 2x2 filtered lookups for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the result of comparing a reference depth with the stored one, passing
    // when it is less or equal. OpenGL ES 3.0 allows linear filtering of this depth format only in
    // this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so drawing and reading colour are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(std::string("renderer: the ") + what + " framebuffer is incomplete (status " +
                   std::to_string(status) + "); drawing without it");
        // Sets both names back to 0, which ready() and EnsureStaticLayer take as no target.
        FreeTarget(framebuffer, texture);
        return false;
    }
    return true;
}

void ShadowMap::FreeTarget(unsigned int& framebuffer, unsigned int& texture) {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
}

void ShadowMap::Release() {
    FreeTarget(m_Framebuffer, m_Texture);
    FreeTarget(m_StaticFramebuffer, m_StaticTexture);
    m_StaticFailed = false;
}

Mat4 ShadowMap::Fit(const Camera& camera, const Vec3& lightDirection, const Vec3& castersMin,
                    const Vec3& castersMax, float groundY) {
    const ScreenState& screen = Engine::Current().screen();
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    const float reach = std::min(camera.farClip(), kMaxDistance);
    // What stands on the ground is seen up to this height; higher casters only need their depth.
    const float top = std::clamp(castersMax.y, groundY, groundY + 10.0f);

    std::array<Vec3, 8> points;
    const std::array<Vec2, 4> corners{Vec2(0.0f, 0.0f), Vec2(w, 0.0f), Vec2(0.0f, h), Vec2(w, h)};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Ray ray = camera.ScreenPointToRay(corners[i]);
        float t = reach;
        // A ray going down stops at the ground: from height 10 with a direction y of -0.5 and
        // ground at 0, t is 20. A level or rising ray never gets there and runs to the full reach
        // instead.
        if (ray.direction.y < -1e-4f) t = std::clamp((groundY - ray.origin.y) / ray.direction.y, 0.0f, reach);
        const Vec3 ground = ray.GetPoint(t);
        // Each screen corner gives two points, one where its ray ends and one raised by the height
        // of what stands there.
        points[i * 2] = ground;
        points[i * 2 + 1] = ground + Vec3(0.0f, top - groundY, 0.0f);
    }
    Vec3 centre(0.0f);
    for (const Vec3& p : points) centre += p / static_cast<float>(points.size());

    // A zero direction cannot be normalized, so the light then shines straight down.
    const Vec3 dir = math::NormalizedOrZero(lightDirection) == Vec3(0.0f) ? Vec3(0.0f, -1.0f, 0.0f)
                                                                          : glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light uses
    // z.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // The distance of 50 does not limit what is covered, because the depth range is fitted to the
    // points below.
    const Mat4 view = glm::lookAtLH(centre - dir * 50.0f, centre, up);
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : points) {
        const Vec3 v(view * Vec4(p, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Casters between the light and the ground shadow it even when the camera does not see them.
    if (castersMin.x <= castersMax.x) {
        // The bits of i choose the corner: 5 takes the largest x, the smallest y and the largest
        // z. Only the depth range grows, so far-off casters do not spread the texels thinner.
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? castersMax.x : castersMin.x, (i & 2) ? castersMax.y : castersMin.y,
                         (i & 4) ? castersMax.z : castersMin.z);
            const Vec3 v(view * Vec4(c, 1.0f));
            lo.z = std::min(lo.z, v.z);
            hi.z = std::max(hi.z, v.z);
        }
    }
    // The margin also keeps the box from having zero size, which the projection would divide by.
    constexpr float kMargin = 0.5f;
    lo -= Vec3(kMargin);
    hi += Vec3(kMargin);
    // This projection gives depth in -1..1, the range TextureMatrix expects for z as well as x and
    // y.
    return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * view;
}

Mat4 ShadowMap::TextureMatrix(const Mat4& lightViewProjection) {
    // The scale applies first, then the shift: -1 becomes -0.5 and then 0, and 0.4 becomes 0.2 and
    // then 0.7.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    return bias * lightViewProjection;
}

}  // namespace ym
