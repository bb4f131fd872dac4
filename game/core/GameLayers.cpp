/*
 * Names the hitbox layer, writing the name only when it differs.
 */
#include "game/core/GameLayers.h"

#include "engine/core/LayerMask.h"

namespace Emberwild {

void GameLayers::Register() {
    if (Engine::LayerMask::LayerToName(Hitbox) != "Hitbox") Engine::LayerMask::SetLayerName(Hitbox, "Hitbox");
}

} // namespace Emberwild
