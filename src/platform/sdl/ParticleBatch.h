#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/StreamBuffer.h"

namespace ym {

class ParticleSystem;

// Every live particle of the frame in one instance buffer, refilled each frame and reused, drawn as
// quads facing the camera: soft round puffs, or spinning squares for confetti (systems that pick
// their colours from a list).
class ParticleBatch {
public:
    bool Initialise();
    void Release();

    // Gathers the particles of the frame's systems (FrameScene::particleSystems) into the buffer.
    void Collect(const std::vector<ParticleSystem*>& systems);
    std::size_t particleCount() const { return m_Instances.size(); }
    // Draws the systems on layers the camera's mask takes. Expects blending on and depth writes off.
    void Draw(const Mat4& viewProjection, const Vec3& cameraRight, const Vec3& cameraUp, uint32_t cullingMask,
              RenderStats& stats);

private:
    struct Instance {
        float centerSize[4];
        float color[4];
        float spin[3];  // angle, shape, height factor
    };
    struct Range {
        int layer = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    void DrawRange(uint32_t first, uint32_t count, RenderStats& stats);

    GlProgram m_Program;
    int m_ViewProjection = -1, m_CameraRight = -1, m_CameraUp = -1;
    unsigned int m_Vao = 0;
    unsigned int m_Corners = 0;
    StreamBuffer m_InstanceBuffer;
    std::vector<Instance> m_Instances;
    std::vector<Range> m_Ranges;
};

}  // namespace ym
