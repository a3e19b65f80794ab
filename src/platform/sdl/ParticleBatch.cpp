/*
 * Gathers the visible particles of many systems into one instance array, uploads it in one go, and
 * draws it as instanced quads with as few calls as the culling mask allows. Collect fills the
 * array and notes one range per system that has something to show; Draw walks those ranges and
 * hands each run of neighbours to DrawRange. Initialise has to succeed first, with the GL context
 * current. After one Collect, Draw may run for several cameras, since it only reads the ranges and
 * the uploaded buffer.
 */
#include "platform/sdl/ParticleBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Layers.h"
#include "platform/sdl/GlShaders.h"

namespace ym {

namespace {

// Shape values stored in spin[1]: being per instance, they let round and confetti systems share a
// draw.
constexpr float kRound = 0.0f;
constexpr float kConfetti = 1.0f;

float Fract(float v) {
    return v - std::floor(v);
}

}  // namespace

bool ParticleBatch::Initialise() {
    // Frees what an earlier call made, so initialising again does not leak GL objects.
    Release();
    if (!m_Program.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment)) return false;
    m_ViewProjection = m_Program.UniformLocation("u_ViewProjection");
    m_CameraRight = m_Program.UniformLocation("u_CameraRight");
    m_CameraUp = m_Program.UniformLocation("u_CameraUp");
    // Strip order: the first three corners make one triangle, the last three the other.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Corners);
    m_InstanceBuffer.Create();
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Divisor 1 advances these once per quad rather than per corner. Their pointers are left to
    // DrawRange, as they depend on the first instance drawn.
    for (int attribute : {shaders::kParticleCenterSize, shaders::kParticleColor, shaders::kParticleSpin}) {
        glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        glVertexAttribDivisor(static_cast<GLuint>(attribute), 1);
    }
    glBindVertexArray(0);
    return true;
}

void ParticleBatch::Release() {
    m_Program.Reset();
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Corners) glDeleteBuffers(1, &m_Corners);
    m_InstanceBuffer.Release();
    m_Vao = m_Corners = 0;
}

void ParticleBatch::Collect(const std::vector<ParticleSystem*>& systems) {
    m_Instances.clear();
    m_Ranges.clear();
    for (const ParticleSystem* system : systems) {
        const bool confetti = system->settings().startColor.mode == ParticleSystem::StartColor::Mode::OneOf;
        const auto first = static_cast<uint32_t>(m_Instances.size());
        for (const ParticleSystem::Particle& p : system->particles()) {
            // Skipped particles take no instance, so they count neither in particleCount nor in
            // the range.
            if (p.color.w <= 0.0f || p.size <= 0.0f) continue;
            Instance& i = m_Instances.emplace_back();
            i.centerSize[0] = p.position.x;
            i.centerSize[1] = p.position.y;
            i.centerSize[2] = p.position.z;
            i.centerSize[3] = p.size;
            i.color[0] = p.color.x;
            i.color[1] = p.color.y;
            i.color[2] = p.color.z;
            i.color[3] = std::clamp(p.color.w, 0.0f, 1.0f);
            if (confetti) {
                // Drawn from what stays fixed over a particle's life, so that each one keeps its spin.
                const float h = Fract(p.startSize * 91.7f + p.lifetime * 13.3f);
                // h lies in 0 to 1 and sets both the starting angle and the speed, from -7 to 7
                // radians per unit of age. With startSize 0.1 and lifetime 2, h is Fract(35.77) =
                // 0.77: it starts near 4.84 and turns at about 3.8.
                i.spin[0] = h * 6.2831853f + p.age * (h - 0.5f) * 14.0f;
                i.spin[1] = kConfetti;
                // Swings between 0.35 and 1, like a tumbling flake, without ever thinning to
                // nothing.
                i.spin[2] = 0.35f + 0.65f * std::abs(std::cos(p.age * (4.0f + h * 5.0f)));
            } else {
                i.spin[0] = 0.0f;
                i.spin[1] = kRound;
                i.spin[2] = 1.0f;
            }
        }
        const auto count = static_cast<uint32_t>(m_Instances.size()) - first;
        if (count > 0) m_Ranges.push_back({system->sceneObject().layer(), first, count});
    }
    // The buffer keeps its old contents here, but with no ranges Draw returns before using them.
    if (m_Instances.empty()) return;
    m_InstanceBuffer.Upload(m_Instances.data(), m_Instances.size() * sizeof(Instance));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleBatch::DrawRange(uint32_t first, uint32_t count, RenderStats& stats) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // OpenGL ES 3.0 has no base instance for draws, so the start goes into the attribute pointers.
    // An Instance is 44 bytes: for first = 10, centerSize starts at byte 440, color at 456 and
    // spin at 472.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    glVertexAttribPointer(shaders::kParticleCenterSize, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, centerSize)));
    glVertexAttribPointer(shaders::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(shaders::kParticleSpin, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, spin)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    stats.Draw(2 * static_cast<int64_t>(count));
    stats.particles += static_cast<int>(count);
}

void ParticleBatch::Draw(const Mat4& viewProjection, const Vec3& cameraRight, const Vec3& cameraUp,
                         uint32_t cullingMask, RenderStats& stats) {
    if (m_Ranges.empty() || !m_Program) return;
    glUseProgram(m_Program.id());
    glUniformMatrix4fv(m_ViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_CameraRight, 1, glm::value_ptr(cameraRight));
    glUniform3fv(m_CameraUp, 1, glm::value_ptr(cameraUp));
    glBindVertexArray(m_Vao);
    // glVertexAttribPointer records the buffer bound at the time, so this must precede DrawRange.
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer.id());
    // Quads face the camera, spun either way: neither side is the back.
    glDisable(GL_CULL_FACE);
    // Neighbouring systems the camera sees go out in one draw.
    uint32_t first = 0;
    uint32_t count = 0;
    // Ranges (0, 10) and (10, 5) seen, (15, 4) hidden and (19, 6) seen give two draws: 15
    // instances from 0, then 6 from 19. A count of 0 means no run is pending.
    for (const Range& range : m_Ranges) {
        const bool seen = (cullingMask & Layers::Mask(range.layer)) != 0;
        if (seen && count > 0 && first + count == range.first) {
            count += range.count;
            continue;
        }
        if (count > 0) DrawRange(first, count, stats);
        first = range.first;
        count = seen ? range.count : 0;
    }
    // The last run has no later range to flush it.
    if (count > 0) DrawRange(first, count, stats);
    glEnable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

}  // namespace ym
