/*
 * Spawns creatures on this device at tagged points, on a timer and up to a maximum count, with a
 * debug panel to steer it. Start collects the points and registers the panel; Update then decides
 * when Spawn runs. The list of live cannibals is what the maximum is checked against, so Spawn
 * adds to it and death or destruction takes from it. The panel edits the same fields that Update
 * reads, so changes act without a restart.
 */
#include "game/ai/spawning/CannibalSpawner.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/util/Random.h"
#include "game/core/AIEventHandler.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild::AI {

void CannibalSpawner::Start() {
    for (Engine::GameObject* point : Engine::GameObject::FindGameObjectsWithTag(kSpawnPointTag))
        m_SpawnPoints.emplace_back(point);
    Engine::ImGuiPanels* panels = Engine::World::Get<Engine::ImGuiPanels>();
    if (!panels) return;
    // The callback holds a Ref and tests it, so a draw after this component is gone does nothing.
    m_Panel = panels->Add("Cannibal Spawner", [self = Engine::Ref<CannibalSpawner>(this)] {
        if (self && self->m_ShowGUI) self->DrawPanel();
    });
}

void CannibalSpawner::OnDestroy() {
    if (Engine::ImGuiPanels* panels = Engine::World::Get<Engine::ImGuiPanels>(); panels && m_Panel)
        panels->Remove(m_Panel);
    // Zero stands for no panel, which is also the case when Start found no panel system.
    m_Panel = 0;
}

void CannibalSpawner::Update() {
    std::erase_if(m_AliveCannibals, [](const Engine::Ref<EntityEventHandler>& hub) { return !hub; });
    const float now = Engine::Time::time();
    // m_LastUpdateTime holds the earliest time for the next spawn, not the time of the last one: a
    // spawn at 10 with an interval of 30 blocks until after 40.
    if (!m_EnableSpawning || now <= m_LastUpdateTime || static_cast<int>(m_AliveCannibals.size()) >= m_MaxCount ||
        !SpawnAllowedNow(m_SpawnMode))
        return;
    // Set before Spawn, so an attempt that makes nothing also waits the interval.
    m_LastUpdateTime = now + m_SpawnInterval;
    Spawn();
}

void CannibalSpawner::Spawn() {
    // Points destroyed since Start are dropped here; the tag is not searched again, so points
    // created later are not used.
    std::erase_if(m_SpawnPoints, [](const Engine::Ref<Engine::GameObject>& point) { return !point; });
    if (m_SpawnPoints.empty() || m_Templates.empty()) {
        // Warned once per component, as this would otherwise repeat at every interval.
        if (!m_WarnedNoPoints)
            Engine::Log::Warning("[CannibalSpawner] - Nothing to spawn: it needs templates and objects tagged \"" +
                                 std::string(kSpawnPointTag) + "\"");
        m_WarnedNoPoints = true;
        return;
    }
    const auto pick = [](std::size_t size) {
        return static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(size)));
    };
    const std::string& name = m_Templates[pick(m_Templates.size())];
    const Engine::Vector3 at = m_SpawnPoints[pick(m_SpawnPoints.size())]->transform().position();
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, Engine::Random::Range(-360.0f, 360.0f), 0);
    Engine::GameObject* creature = Engine::Templates::Instantiate("Animals/" + name, at, turn);
    auto* hub = creature ? creature->GetComponent<EntityEventHandler>() : nullptr;
    if (!hub) return;
    m_AliveCannibals.emplace_back(hub);
    const Engine::Ref<EntityEventHandler> dead(hub);
    hub->Death.AddListener(BindTo<void()>(this, reinterpret_cast<std::uintptr_t>(hub),
                                          [this, dead] { std::erase(m_AliveCannibals, dead); }));
}

void CannibalSpawner::RemoveAll() {
    // Searches the whole world instead of the live list, so matching creatures from other sources
    // go too. Those with a network view are left alone. The timer is untouched, so a replacement
    // may come on the next Update if the interval has already run out.
    for (AIEventHandler* creature : Engine::GameObject::FindObjectsOfType<AIEventHandler>()) {
        const NetworkObject* identity = creature->GetComponent<NetworkObject>();
        if (creature->gameObject().name().find("Cannibal") == std::string::npos || (identity && identity->View()))
            continue;
        Engine::Object::Destroy(&creature->gameObject());
    }
    m_AliveCannibals.clear();
}

void CannibalSpawner::DrawPanel() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::Begin("# CANNIBAL SPAWNER", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Checkbox("Enable Spawning", &m_EnableSpawning);
    ImGui::Text("Spawn Interval: %.1f", static_cast<double>(m_SpawnInterval));
    // A new interval counts from the next spawn on, because the current wait was fixed when it
    // began.
    ImGui::SliderFloat("##interval", &m_SpawnInterval, 3.0f, 120.0f);
    ImGui::Text("Max Count: %d", m_MaxCount);
    // Lowering the maximum removes no one; it only holds back spawns until enough have gone.
    ImGui::SliderInt("##max", &m_MaxCount, 0, 99);
    if (ImGui::Button("Remove All")) RemoveAll();
    ImGui::End();
}

} // namespace Emberwild::AI
