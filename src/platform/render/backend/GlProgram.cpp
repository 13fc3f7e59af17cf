/*
 * Builds a shader program from two sources and sets its uniforms by name. The constructor compiles
 * both stages, links them and throws with the driver's log on failure, releasing the GL objects it
 * made. The setters go through location, which caches each lookup, and write to whichever program
 * is current, so use() must come first.
 */
#include "platform/render/backend/GlProgram.h"

#include "platform/core/Errors.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace deeper {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating zero. With no log it is 0, and the one-byte
    // buffer yields an empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw GameError("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource)
    : name_(name) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // freed here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw GameError("shader " + name + " does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

// A name the program does not use gives -1, which is cached as well. GL ignores uniform writes to
// -1, so setting such a name has no effect.
GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::set(const char* uniform, const Mat4& value) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::setArray(const char* uniform, const Vec4* values, int count) {
    // A count of 0 must not touch values[0]; the uniform then keeps its earlier contents.
    if (count > 0) glUniform4fv(location(uniform), count, glm::value_ptr(values[0]));
}

void GlProgram::setArray(const char* uniform, const float* values, int count) {
    if (count > 0) glUniform1fv(location(uniform), count, values);
}

} // namespace deeper
