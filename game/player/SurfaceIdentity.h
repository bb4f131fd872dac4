#pragma once
// Marks a collider's object as a given surface whatever its renderer shows.
#include <string>

#include "engine/core/Component.h"

namespace Emberwild {

class SurfaceIdentity : public Engine::Component {
public:
    SurfaceIdentity() = default;
    explicit SurfaceIdentity(std::string texture) : m_Texture(std::move(texture)) {}

    std::string m_Texture; // a texture id such as "Surface/Wood"
    const std::string& Texture() const { return m_Texture; }
};

} // namespace Emberwild
