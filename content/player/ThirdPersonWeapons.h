#pragma once
// The held models in a character's hand as third-person weapons, one per
// held index, all hidden until PlayerWeapon shows the one in hand.
#include <vector>

#include "engine/core/Ref.h"
#include "game/multiplayer/WeaponBase.h"

namespace Engine {
class AudioSource;
class Transform;
} // namespace Engine

namespace Emberwild::Content {

std::vector<Engine::Ref<WeaponBase>> BuildThirdPersonWeapons(Engine::Transform& hand, Engine::AudioSource* source);

} // namespace Emberwild::Content
