#pragma once
// Lets an effect's particles emit for a while, then die out, then removes it.
#include "engine/core/Component.h"

namespace Emberwild {

class ParticleDestroyer : public Engine::Component {
public:
    float m_MinDuration = 8.0f;  // seconds of emission, at least
    float m_MaxDuration = 10.0f; // and at most
    float m_MaxLifetime = 0.0f;  // seconds the last particles live on

protected:
    void Start() override;

private:
    Engine::Routine Run();
};

} // namespace Emberwild
