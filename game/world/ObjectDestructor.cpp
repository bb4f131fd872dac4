#include "game/world/ObjectDestructor.h"

#include "engine/core/GameObject.h"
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

} // namespace Emberwild
