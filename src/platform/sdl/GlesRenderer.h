#pragma once

#include <string>

#include "platform/Engine.h"
#include "platform/math/Math.h"

namespace ym {

class Camera;

// Draws the engine's frame with OpenGL ES 3.0 into the current context's default framebuffer.
// For now a frame is the main camera's clear; meshes, UI and particles will be drawn here too.
class GlesRenderer : public FrameRenderer {
public:
    // Shown when no main camera exists: a soft evening blue rather than a black that looks broken.
    static constexpr Vec4 kDefaultBackground{0.17f, 0.22f, 0.31f, 1.0f};

    GlesRenderer() = default;
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Checks the context (ES 3.0 or newer) and sets the state every frame starts from. Needs the GL
    // context current; returns false and logs why when the context cannot be used.
    bool Initialise();
    bool ready() const { return m_Ready; }

    // The context's own description, for logs and bug reports.
    const std::string& glVersion() const { return m_Version; }
    const std::string& glRenderer() const { return m_Renderer; }

    void Render() override;

private:
    void ApplyDefaultState();
    void Clear(const Camera* camera);

    bool m_Ready = false;
    std::string m_Version;
    std::string m_Renderer;
};

}  // namespace ym
