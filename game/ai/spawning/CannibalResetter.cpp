/*
 * Rebuilds a set of cannibals on a key press or a direct call: it clears the container, then fills
 * it from the spawn points.
 */
#include "game/ai/spawning/CannibalResetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace Emberwild::AI {

void CannibalResetter::Update() {
    const Engine::Input* input = Engine::InputSystem::Current();
    // The key is ignored while the keyboard is captured, so typing an "o" resets nothing.
    if (input && input->GetKeyDown(Engine::KeyCode::O) && !input->keyboardCaptured()) ResetCannibals();
}

void CannibalResetter::ResetCannibals() {
    if (!m_Container) return Engine::Log::Warning("[CannibalResetter] - No container set; nothing is reset");
    std::vector<Engine::GameObject*> old;
    // The children are collected first, so that destroying them cannot disturb the indices of this
    // loop.
    for (int i = 0; i < m_Container->childCount(); ++i) old.push_back(&m_Container->GetChild(i)->gameObject());
    for (Engine::GameObject* child : old) Engine::Object::Destroy(child);
    for (const Engine::Ref<Engine::Transform>& point : m_SpawnPoints) {
        if (!point) continue;
        Engine::GameObject* cannibal = Engine::Templates::Instantiate(m_Template, point->position(), point->rotation());
        if (cannibal) cannibal->transform().SetParent(m_Container.Get(), true);
    }
}

} // namespace Emberwild::AI
