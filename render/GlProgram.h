#pragma once
// A linked GLSL program with cached uniform locations. Compile and link
// errors are logged with the driver's message; a failed program draws
// nothing rather than stopping the game.
#include <string>
#include <unordered_map>

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Vector3.h"

namespace Render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const;
    int Location(const char* uniform);

    void Set(const char* u, float v);
    void Set(const char* u, int v);
    void Set(const char* u, Engine::Vector3 v);
    void Set(const char* u, Engine::Color c);
    void Set(const char* u, const Engine::Matrix4x4& m);
    void Set(const char* u, float x, float y, float z, float w);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace Render
