#pragma once
// What the local player sees in hand: the held models with the parts only
// the first-person view needs (the bow's string with an arrow on it), and
// the models of the projectiles in flight, which point along +Z with the tip
// at the origin.
#include "content/models/HeldModels.h"

namespace Emberwild::Models {

HeldModel BuildFirstPersonModel(int heldIndex);
Engine::GameObject* BuildArrowModel(Engine::Transform& parent);
Engine::GameObject* BuildThrownSpearModel(Engine::Transform& parent);

} // namespace Emberwild::Models
