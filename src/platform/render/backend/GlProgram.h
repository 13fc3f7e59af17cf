#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include "platform/math/MathTypes.h"

#include <GLES3/gl3.h>
#include <string>
#include <unordered_map>

namespace deeper {

// A linked GLSL ES 3.00 program with its uniform locations looked up once.
class GlProgram {
public:
    // Raises GameError with the compiler's log when a stage fails.
    GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    GLint location(const char* uniform);
    void set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
    void set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
    void set(const char* uniform, Vec2 value) { glUniform2f(location(uniform), value.x, value.y); }
    void set(const char* uniform, Vec3 value) { glUniform3f(location(uniform), value.x, value.y, value.z); }
    void set(const char* uniform, Vec4 value) { glUniform4f(location(uniform), value.x, value.y, value.z, value.w); }
    void set(const char* uniform, const Mat4& value);
    void set(const char* uniform, const glm::mat3& value);
    // Arrays of vec4 / float uniforms (light lists).
    void setArray(const char* uniform, const Vec4* values, int count);
    void setArray(const char* uniform, const float* values, int count);

private:
    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace deeper
