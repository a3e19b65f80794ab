#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/sdl/StreamBuffer.h"

namespace ym {

// What one instanced draw takes per copy of its mesh: where the copy stands and the colour of its
// material, streamed to the GPU once per pass. One draw then shows every renderer that shares a
// mesh, an index range and the shader's few switches, whatever their places and colours.
class InstanceStream {
public:
    struct Instance {
        float modelRows[3][4];  // the first three rows of the object's local-to-world matrix
        float color[4];
    };
    static_assert(sizeof(Instance) == 64);

    InstanceStream() = default;
    ~InstanceStream();
    InstanceStream(const InstanceStream&) = delete;
    InstanceStream& operator=(const InstanceStream&) = delete;

    // Needs the GL context current.
    bool Initialise();
    void Release();

    // Turns the per-instance attributes on in the vertex array bound now (once, when it is made).
    static void EnableAttributes();

    // Starts a pass's instances.
    void Clear() { m_Instances.clear(); }
    void Add(const Mat4& model, const Vec4& color);
    uint32_t size() const { return static_cast<uint32_t>(m_Instances.size()); }
    const Instance& instance(uint32_t i) const { return m_Instances[i]; }
    // Hands this pass's instances to the GPU.
    void Upload();
    // With a mesh's vertex array bound: its instances start at `first`.
    void Point(uint32_t first) const;

private:
    StreamBuffer m_Buffer;
    std::vector<Instance> m_Instances;
};

}  // namespace ym
