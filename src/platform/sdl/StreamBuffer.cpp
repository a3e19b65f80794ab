/*
 * Keeps one GL array buffer whose store is made anew on every Upload, at a capacity that only
 * grows until Release.
 */
#include "platform/sdl/StreamBuffer.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace ym {

namespace {
constexpr std::size_t kMinimumBytes = 16 * 1024;
}

StreamBuffer::~StreamBuffer() {
    Release();
}

bool StreamBuffer::Create() {
    Release();
    glGenBuffers(1, &m_Buffer);
    return m_Buffer != 0;
}

void StreamBuffer::Release() {
    if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
    m_Buffer = 0;
    m_Capacity = 0;
}

void StreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    // 3,000 bytes for an empty buffer give the minimum of 16,384; 10,000 give 20,000.
    if (bytes > m_Capacity) m_Capacity = std::max(bytes * 2, kMinimumBytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace ym
