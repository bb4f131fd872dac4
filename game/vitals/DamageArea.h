#pragma once
// A trigger volume that hurts whatever entity stands in it, every physics
// step, while Active (the fire of a burning station). Only the copy this
// client decides is hurt, with this client's own random draw; the health
// relay tells the others the result.
#include "base/math/Vector2.h"
#include "engine/core/Component.h"

namespace Emberwild {

class DamageArea : public Engine::Component {
public:
    bool Active = false;                           // the owner switches it
    Engine::Vector2 m_DamagePerSecond{3.0f, 5.0f}; // lower and upper bound, both inclusive

    void OnTriggerStay(Engine::Collider& other) override;
};

} // namespace Emberwild
