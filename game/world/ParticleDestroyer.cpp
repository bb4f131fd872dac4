#include "game/world/ParticleDestroyer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "engine/view/ParticleSystem.h"

namespace Emberwild {

void ParticleDestroyer::Start() { StartRoutine(Run()); }

Engine::Routine ParticleDestroyer::Run() {
    const std::vector<Engine::ParticleSystem*> systems = GetComponentsInChildren<Engine::ParticleSystem>(true);
    for (const Engine::ParticleSystem* system : systems) m_MaxLifetime = std::max(m_MaxLifetime, system->startLifetime);
    co_await Engine::WaitForSeconds{Engine::Random::Range(m_MinDuration, m_MaxDuration)};
    for (Engine::ParticleSystem* system : GetComponentsInChildren<Engine::ParticleSystem>(true)) system->Stop(false);
    co_await Engine::WaitForSeconds{m_MaxLifetime};
    Engine::Object::Destroy(&gameObject());
}

} // namespace Emberwild
