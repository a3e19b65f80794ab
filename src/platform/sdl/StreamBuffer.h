#pragma once

#include <cstddef>

namespace ym {

// A GL vertex buffer for data written anew every frame (instances, particles, UI quads): each upload
// gets a fresh store, so that the driver can go on drawing from the last one meanwhile, and the
// store grows to what the frames need, then stays.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Needs the GL context current.
    bool Create();
    void Release();
    unsigned int id() const { return m_Buffer; }

    // Replaces the contents with `bytes` bytes of `data`; leaves the buffer bound as GL_ARRAY_BUFFER.
    void Upload(const void* data, std::size_t bytes);

private:
    unsigned int m_Buffer = 0;
    std::size_t m_Capacity = 0;  // bytes
};

}  // namespace ym
