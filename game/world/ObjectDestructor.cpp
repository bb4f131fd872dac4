#include "game/world/ObjectDestructor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "engine/view/ParticleSystem.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild {

void ObjectDestructor::Start() {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    if (identity && identity->viewId != 0) {
        if (identity->isMine) StartRoutine(After(m_TimeOut, true));
        return;
    }
    StartRoutine(After(m_TimeOut, false));
}

Engine::Routine ObjectDestructor::After(float seconds, bool network) {
    co_await Engine::WaitForSeconds{seconds};
    if (network)
        DestroyNowNetwork();
    else
        DestroyNow();
}

void ObjectDestructor::DestroyNow() {
    if (m_DetachChildren) transform().DetachChildren();
    Engine::Object::Destroy(&gameObject());
}

void ObjectDestructor::DestroyNowNetwork() {
    if (m_DetachChildren) transform().DetachChildren();
    NetworkDestroy(gameObject());
}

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
