#pragma once
// Indexes the map's breakable rocks: a rock's place in `stones` is its
// network identity. A broken rock goes on every client, later joiners too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/DestroyChannel.h"

namespace Emberwild {

class RocksManager : public Engine::Component {
public:
    static constexpr Net::ViewId kSceneViewId = 4;

    std::vector<Engine::Ref<Engine::GameObject>> stones;

    // Destroys the rock here and tells the others (buffered); a repeat does nothing.
    void DestroyRock(int index);
    // Indices of the rocks broken in this room, ascending.
    const std::set<int>& Broken() const { return m_Channel.handled(); }

protected:
    void Awake() override;
    void OnDestroy() override { m_Channel.Close(); }

private:
    void DestroyLocally(int index);
    DestroyChannel m_Channel;
};

} // namespace Emberwild
