/*
 * Compiles two shader sources, links them into a program and owns the result. Build works on local
 * GL names and stores the program in m_Id only once linking has succeeded, so a nonzero id means a
 * usable program. On a failure the intermediate objects are deleted and the driver's message goes
 * to the log. Ownership moves with the object, and the emptied source has nothing left to delete.
 */
#include "platform/sdl/GlProgram.h"

#include <GLES3/gl3.h>

#include <string>
#include <utility>

#include "platform/services/Log.h"

namespace ym {

namespace {

// The driver's message about a shader or a program: the two differ only in their getters.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    // Stays 0 if the getter fails. The length GL reports includes the terminating null, which the
    // loop below strips along with trailing newlines.
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text.empty() ? "(no message from the driver)" : text;
}

// A compiled shader, or 0 after logging the driver's message.
GLuint CompileStage(std::string_view program, GLenum stage, std::string_view source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        Log::Error("shader \"" + std::string(program) + "\": could not create the " + stageName + " shader");
        return 0;
    }
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null character.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader \"" + std::string(program) + "\": the " + stageName +
                   " stage failed to compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Reset();
}

// The source's id becomes 0, so that its destructor does not delete the program that now belongs
// here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : m_Id(std::exchange(other.m_Id, 0)), m_Name(std::move(other.m_Name)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Moving an object onto itself would otherwise delete its own program in Reset.
    if (this != &other) {
        Reset();
        m_Id = std::exchange(other.m_Id, 0);
        m_Name = std::move(other.m_Name);
    }
    return *this;
}

// Needs the context current when a program is held. The name is kept; calling this on an empty
// object does nothing.
void GlProgram::Reset() {
    if (m_Id != 0) glDeleteProgram(m_Id);
    m_Id = 0;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    // The old program goes before the new one is tried, so a failed rebuild leaves the object
    // empty instead of falling back to the previous program.
    Reset();
    m_Name = std::string(name);
    // Both stages are compiled even when the first fails, so that one run shows every error.
    const GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs; the stages can go now.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the program is deleted, since its message goes with it.
        Log::Error("shader \"" + m_Name +
                   "\": linking failed: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(program);
        return false;
    }
    m_Id = program;
    return true;
}

int GlProgram::UniformLocation(const char* uniform) const {
    // The glUniform calls silently ignore location -1, so a caller may set a uniform that the
    // program lacks without checking.
    return m_Id != 0 ? glGetUniformLocation(m_Id, uniform) : -1;
}

}  // namespace ym
