#pragma once
// A breakable rock: its remains, then its manager destroys it everywhere.
#include "engine/core/Ref.h"
#include "game/world/MineableObject.h"

namespace Emberwild {

class RocksManager;

class MineableStone : public MineableObject {
public:
    int index = -1; // its slot in the manager: the rock's network identity
    Engine::Ref<RocksManager> manager;

    void DestroyObject() override;
};

} // namespace Emberwild
