#include "platform/sdl/GlesRenderer.h"

#include <GLES3/gl3.h>

#include "platform/render/Camera.h"
#include "platform/services/Log.h"

namespace ym {

namespace {
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}
}  // namespace

GlesRenderer::~GlesRenderer() = default;

bool GlesRenderer::Initialise() {
    m_Version = GlString(GL_VERSION);
    m_Renderer = GlString(GL_RENDERER);
    if (m_Version.empty()) {
        Log::Error("renderer: no current OpenGL ES context");
        return false;
    }
    // GL_MAJOR_VERSION is itself an ES 3.0 query: an ES 2 context leaves the value untouched.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (major < 3 || m_Version.rfind("OpenGL ES", 0) != 0) {
        Log::Error("renderer: OpenGL ES 3.0 is needed, the context is \"" + m_Version + "\"");
        return false;
    }
    Log::Info("renderer: " + m_Version + " on " + m_Renderer + ", GLSL " +
              GlString(GL_SHADING_LANGUAGE_VERSION));
    ApplyDefaultState();
    m_Ready = true;
    return true;
}

void GlesRenderer::ApplyDefaultState() {
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void GlesRenderer::Render() {
    if (!m_Ready)
        return;
    const ScreenState& screen = Engine::Current().screen();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
    Clear(Camera::main());
}

void GlesRenderer::Clear(const Camera* camera) {
    // Whatever the last draw left masked, a clear must reach every channel.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    Vec4 color = kDefaultBackground;
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (camera) {
        switch (camera->clearFlags()) {
            case Camera::ClearFlags::Skybox:  // no sky is drawn yet: its background colour stands in
            case Camera::ClearFlags::SolidColor:
                color = camera->backgroundColor();
                break;
            case Camera::ClearFlags::Depth:
                mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
                break;
            case Camera::ClearFlags::Nothing:
                mask = 0;
                break;
        }
    }
    if (mask == 0)
        return;
    // The screen is opaque, whatever alpha the camera's colour has.
    glClearColor(color.x, color.y, color.z, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(mask);
}

}  // namespace ym
