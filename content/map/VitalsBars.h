#pragma once
// Bars of the local player's health, stamina, thirst and hunger.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace Emberwild::Content {

class VitalsBars : public Engine::Component {
public:
    std::array<Engine::Ref<Engine::Image>, 4> fills; // health, stamina, thirst, hunger

protected:
    void Update() override;
};

} // namespace Emberwild::Content
