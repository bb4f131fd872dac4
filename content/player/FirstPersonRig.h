#pragma once
// What the local player sees in hand: the "FPCamera" under WorldCameraRoot
// (drawn over the world, layer FirstPerson only) with the FPManager and one
// first-person object per held item, named as the item.
namespace Engine {
class GameObject;
}

namespace Emberwild {
class FPManager;
class PlayerWeapon;
} // namespace Emberwild

namespace Emberwild::Content {

FPManager* BuildFirstPersonRig(Engine::GameObject& worldCameraRoot, PlayerWeapon* weapon);

} // namespace Emberwild::Content
