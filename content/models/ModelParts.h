#pragma once
// The two helpers the composed models are made with: a named flat material,
// and a mesh part placed and scaled under a parent.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"

namespace Emberwild::Models {

inline Engine::MaterialPtr Paint(const char* name, Engine::Color color,
                                 Engine::Color emission = Engine::Color::Black()) {
    auto m = std::make_shared<Engine::Material>();
    m->name = name;
    m->color = color;
    m->emission = emission;
    return m;
}

inline Engine::GameObject* Part(const char* name, Engine::Transform& parent, const Engine::MeshPtr& mesh,
                                const Engine::MaterialPtr& material, Engine::Vector3 position, Engine::Vector3 scale) {
    Engine::GameObject* part = Engine::GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    part->AddComponent<Engine::MeshFilter>(mesh);
    part->AddComponent<Engine::MeshRenderer>(material);
    return part;
}

} // namespace Emberwild::Models
