/*
 * Compiles and links a shader pair, then sets its uniforms by name. Build stores the program only
 * after a successful link, and the Set overloads reach the driver through Location, which
 * remembers what it looked up. glUniform calls act on the bound program, so Use must come before
 * Set.
 */
#include "render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"

namespace Render {
namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Engine::Log::Error(std::string("Shader '") + name + "' does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one attempt logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Engine::Log::Error(std::string("Shader '") + name + "' does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    // Locations belong to one link and may differ in the new program.
    locations_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, uniform);
    // A missing uniform's -1 is cached too; glUniform ignores that location, so setting an unused
    // uniform does nothing.
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, Engine::Vector3 v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void GlProgram::Set(const char* u, Engine::Color c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* u, const Engine::Matrix4x4& m) {
    // Untransposed: GL reads the sixteen floats column by column.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.m.data());
}
void GlProgram::Set(const char* u, float x, float y, float z, float w) { glUniform4f(Location(u), x, y, z, w); }

} // namespace Render
