#pragma once
// The two pieces every composed model is made of: a named colour material
// and a part (a mesh under a parent, placed, scaled and turned).
#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "engine/core/GameObject.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"

namespace Emberwild::Models {

Engine::MaterialPtr Paint(const char* name, Engine::Color color);
Engine::GameObject* Part(const char* name, Engine::Transform& parent, const Engine::MeshPtr& mesh,
                         const Engine::MaterialPtr& material, Engine::Vector3 localPosition, Engine::Vector3 localScale,
                         Engine::Vector3 euler = Engine::Vector3::Zero());

} // namespace Emberwild::Models
