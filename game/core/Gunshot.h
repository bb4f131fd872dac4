#pragma once
// One shot as creatures hear it: where it was fired and by whom.
#include "engine/core/Ref.h"
#include "base/math/Vector3.h"

namespace Emberwild {

class EntityEventHandler;

struct Gunshot {
    Gunshot(Engine::Vector3 position, Engine::Ref<EntityEventHandler> entityThatShot)
        : Position(position), EntityThatShot(std::move(entityThatShot)) {}
    Engine::Vector3 Position;
    Engine::Ref<EntityEventHandler> EntityThatShot;
};

} // namespace Emberwild
