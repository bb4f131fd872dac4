#include "game/core/GameLayers.h"

#include "engine/core/LayerMask.h"

namespace Emberwild {

void GameLayers::Register() {
    if (Engine::LayerMask::LayerToName(Hitbox) != "Hitbox") Engine::LayerMask::SetLayerName(Hitbox, "Hitbox");
    if (Engine::LayerMask::LayerToName(Player) != "Player") Engine::LayerMask::SetLayerName(Player, "Player");
    if (Engine::LayerMask::LayerToName(FirstPerson) != "FirstPerson")
        Engine::LayerMask::SetLayerName(FirstPerson, "FirstPerson");
}

} // namespace Emberwild
