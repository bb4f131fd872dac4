#pragma once
// The twelve wearable pieces of the player body, by equipment index, on its
// bones (so a ragdoll carries them): 0-5 the Clothing items of the item
// database in their order (leather hat, jacket, pants, boots, iron helmet,
// chestplate), 6-10 spare places without a model, 11 the underwear. All
// start hidden; the player manager shows the worn ones.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Emberwild::Content {

inline constexpr int kWornPieceCount = 12;

std::vector<Engine::Ref<Engine::GameObject>> BuildWornPieces(Engine::GameObject& bodyRoot);

} // namespace Emberwild::Content
