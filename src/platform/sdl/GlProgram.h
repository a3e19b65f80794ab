#pragma once

#include <string>
#include <string_view>

namespace ym {

// A linked GLSL ES 3.00 program, deleted with this object (which must die while its context is
// current). Build failures are logged with the program's name, the failing stage and the driver's
// own message, and leave the program empty.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages and links them. The sources start with "#version 300 es". Returns false
    // (and logs why) on a compile or link error.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

    // The GL program name; 0 when empty.
    unsigned int id() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }
    const std::string& name() const { return m_Name; }

    // Location of a uniform, or -1 when the program has none of that name (GL drops unused
    // uniforms, so that is not an error).
    int UniformLocation(const char* uniform) const;

    void Reset();

private:
    unsigned int m_Id = 0;
    std::string m_Name;
};

}  // namespace ym
