#pragma once
#include "game/core/EntityBehaviour.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild {

// Base of the player's components: cached access to the player hub.
class PlayerBehaviour : public EntityBehaviour {
public:
    PlayerEventHandler* Player() const {
        return LookUpHub(*this, m_Player, m_PlayerMissReported, "PlayerEventHandler");
    }

protected:
    PlayerBehaviour() = default;
    PlayerBehaviour(const PlayerBehaviour& other) : EntityBehaviour(other) {}

private:
    mutable Engine::Ref<PlayerEventHandler> m_Player;
    mutable bool m_PlayerMissReported = false;
};

} // namespace Emberwild
