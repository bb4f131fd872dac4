#include "game/world/RocksManager.h"

#include "engine/core/GameObject.h"
#include "game/world/MineableStone.h"

namespace Emberwild {

void RocksManager::Awake() {
    m_Channel.Open(kSceneViewId, "RocksManager", stones.size(), [this](int index) { DestroyLocally(index); });
}

void RocksManager::DestroyRock(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stones.size()) return;
    if (!m_Channel.Send(index)) return;
    DestroyLocally(index);
}

void RocksManager::DestroyLocally(int index) {
    const Engine::Ref<Engine::GameObject>& stone = stones[static_cast<std::size_t>(index)];
    if (!stone) return;
    if (MineableStone* mineable = stone->GetComponent<MineableStone>())
        mineable->DestroyObjectRPC();
    else
        Engine::Object::Destroy(stone.Get());
}

} // namespace Emberwild
