#pragma once
// The 11-bone body of players and cannibals, built under `parent` with its
// feet at the parent's origin:
//   Pelvis ─ Spine ─ Head
//          │       ├ Left Upper Arm ─ Left Forearm
//          │       └ Right Upper Arm ─ Right Forearm   (the hand mount: "Hand")
//          ├ Left Thigh ─ Left Shin
//          └ Right Thigh ─ Right Shin
// Every bone is a kinematic rigid body with a collider on the "Hitbox" layer,
// a character joint to its parent bone (not the pelvis), a HitBox (head 2,
// pelvis and spine 1, limbs `limbMultiplier`) and the flesh surface; the
// Ragdoll on `parent` lets them fall, the pelvis leaving the moving root.
#include <vector>

#include "base/math/Color.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Transform;
}

namespace Emberwild {
class EntityEventHandler;
class HitBox;
class NetworkObject;
class Ragdoll;
} // namespace Emberwild

namespace Emberwild::Content {

struct HumanoidBody {
    Engine::GameObject* root = nullptr; // "Body"
    Ragdoll* ragdoll = nullptr;
    Engine::Transform* hand = nullptr; // under the right forearm, where held models go
    std::vector<HitBox*> hitBoxes;
};

struct HumanoidLook {
    Engine::Color skin{0.80f, 0.62f, 0.50f};
    Engine::Color cloth{0.55f, 0.42f, 0.30f};
    float limbMultiplier = 0.6f;
    // The bones ride on the pelvis's body until the ragdoll goes limp (see
    // Ragdoll::m_OneBodyWhileAlive): for crowds, whose bones would each be a
    // moving object in the physics world.
    bool oneBodyWhileAlive = false;
};

HumanoidBody BuildHumanoidBody(Engine::GameObject& parent, EntityEventHandler& hub, NetworkObject& identity,
                               const HumanoidLook& look = {});

} // namespace Emberwild::Content
