#pragma once
// Simple composed models made of generated meshes: trees, rocks, a campfire
// and a held axe. Each returns the root object; parts are its children, and
// meshes and materials are shared between all copies.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "base/math/Vector3.h"

namespace Emberwild::Models {

// Metres across the ground from the camera where a tree's parts give way to
// its far form: one mesh of fewer faces in one draw, coloured per vertex.
inline constexpr float kTreeFarFormDistance = 60.0f;

Engine::GameObject* Tree(Engine::Vector3 position, float height, std::uint32_t seed);
Engine::GameObject* Rock(Engine::Vector3 position, float size, std::uint32_t seed);
// Logs, a flickering light and rising sparks.
Engine::GameObject* Campfire(Engine::Vector3 position);
// Sized for a first-person view: handle along Y, head at the top.
Engine::GameObject* Axe();

} // namespace Emberwild::Models
