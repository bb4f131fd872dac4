#pragma once
// The items a character holds, as small composed models sized for a hand:
// the grip at the origin, the business end along +Y. One model per held
// item, in the order of the held-item table (content/player/HeldItems.h).
#include "engine/core/GameObject.h"

namespace Emberwild::Models {

// Parts the third-person weapons switch: the nocked arrow of the bow, the
// spear's mesh, the pistol's muzzle; null where a model has none.
struct HeldModel {
    Engine::GameObject* root = nullptr;
    Engine::GameObject* arrow = nullptr;
    Engine::GameObject* spearMesh = nullptr;
    Engine::GameObject* muzzle = nullptr;
};

// Null root for an index outside the table.
HeldModel BuildHeldModel(int heldIndex);

} // namespace Emberwild::Models
