#pragma once
// How a surface looks: a colour, an optional texture (an id resolved through
// the TextureLibrary) and whether it is see-through. Renderers share a
// material until one of them asks for its own copy (MeshRenderer::material).
#include <memory>
#include <string>

#include "base/math/Color.h"

namespace Engine {

struct Material {
    enum class Mode { Opaque, Transparent };

    std::string name = "Material";
    Color color = Color::White();
    std::string texture;      // empty: colour only
    Mode mode = Mode::Opaque; // Transparent blends by colour alpha, drawn after opaque things
    bool unlit = false;       // ignores lights and ambient (glows, sky dome, UI in world)
    Color emission = Color::Black();

    bool transparent() const { return mode == Mode::Transparent; }
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine
