/*
 * Gathers instances in a CPU list, copies the list to a GPU buffer and aims the per-instance
 * attributes of the bound vertex array at a chosen part of it. A pass runs Clear, Add, Upload,
 * then Point before a draw; EnableAttributes must have prepared that vertex array beforehand.
 */
#include "platform/sdl/InstanceStream.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "platform/sdl/GlShaders.h"

namespace ym {

InstanceStream::~InstanceStream() {
    Release();
}

bool InstanceStream::Initialise() {
    return m_Buffer.Create();
}

void InstanceStream::Release() {
    m_Buffer.Release();
}

void InstanceStream::EnableAttributes() {
    // The divisor of 1 advances these attributes once per instance, so the vertices of one copy
    // share its matrix rows.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(shaders::kInstanceModel + i));
        glVertexAttribDivisor(static_cast<GLuint>(shaders::kInstanceModel + i), 1);
    }
    glEnableVertexAttribArray(shaders::kInstanceColor);
    glVertexAttribDivisor(shaders::kInstanceColor, 1);
}

void InstanceStream::Add(const Mat4& model, const Vec4& color) {
    Instance& instance = m_Instances.emplace_back();
    // Matrices are indexed by column first, so this transposes: the translation in model[3] lands
    // in the fourth float of the three rows.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) instance.modelRows[row][column] = model[column][row];
    instance.color[0] = color.x;
    instance.color[1] = color.y;
    instance.color[2] = color.z;
    instance.color[3] = color.w;
}

void InstanceStream::Upload() {
    if (m_Instances.empty() || !m_Buffer.id()) return;
    m_Buffer.Upload(m_Instances.data(), m_Instances.size() * sizeof(Instance));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceStream::Point(uint32_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer.id());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // ES 3.0 draws take no base instance, so the pointers move instead: with first = 10 the rows
    // start at byte 640 and the colour at 688.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(static_cast<GLuint>(shaders::kInstanceModel + i), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, modelRows) +
                                                            static_cast<std::size_t>(i) * 4 * sizeof(float)));
    glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace ym
