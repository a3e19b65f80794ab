#include "platform/sdl/FramePacer.h"

#include <GLES3/gl3.h>

namespace ym {

namespace {

// WebGL allows no blocking wait: there the browser paces the frames, and the fence is only polled.
#ifdef __EMSCRIPTEN__
constexpr GLuint64 kWaitNanoseconds = 0;
#else
// A GPU that never gets there must not hang the game: after a second the frame goes on regardless.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
#endif

GLsync Sync(void* fence) {
    return static_cast<GLsync>(fence);
}

}  // namespace

FramePacer::~FramePacer() {
    Release();
}

void FramePacer::Release() {
    for (void*& fence : m_Fences) {
        if (fence) glDeleteSync(Sync(fence));
        fence = nullptr;
    }
    m_Next = 0;
}

void FramePacer::BeginFrame() {
    void*& oldest = m_Fences[m_Next];
    if (!oldest) return;
    glClientWaitSync(Sync(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    glDeleteSync(Sync(oldest));
    oldest = nullptr;
}

void FramePacer::EndFrame() {
    void*& slot = m_Fences[m_Next];
    if (slot) glDeleteSync(Sync(slot));
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must reach the GPU to be signalled at all.
    glFlush();
    m_Next = (m_Next + 1) % kFramesInFlight;
}

int FramePacer::unfinishedFrames() const {
    int count = 0;
    for (void* fence : m_Fences) {
        if (!fence) continue;
        GLint status = GL_SIGNALED;
        glGetSynciv(Sync(fence), GL_SYNC_STATUS, 1, nullptr, &status);
        if (status != GL_SIGNALED) ++count;
    }
    return count;
}

}  // namespace ym
