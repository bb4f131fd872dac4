#include "game/world/MineableStone.h"

#include "engine/core/GameObject.h"
#include "game/world/RocksManager.h"

namespace Emberwild {

void MineableStone::DestroyObject() {
    if (IsDestroyed()) return;
    MarkDestroyed();
    SpawnRemains();
    if (manager)
        manager->DestroyRock(index);
    else
        Engine::Object::Destroy(&gameObject());
}

} // namespace Emberwild
