#pragma once
// A testing spawner, local to this device and never placed in the forest:
// while spawning is on and the time of day allows it, one copy of a random
// template at a random "Spawn Point" every m_SpawnInterval seconds, up to
// m_MaxCount alive. Its panel (on the world's ImGuiPanels, while
// m_ShowGUI) toggles spawning, sets the interval and the cap, and removes
// every cannibal made on this device.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ai/spawning/SpawnMode.h"
#include "game/core/EntityEventHandler.h"

namespace Emberwild::AI {

class CannibalSpawner : public Engine::Component {
public:
    static constexpr const char* kSpawnPointTag = "Spawn Point";

    bool m_ShowGUI = true;
    bool m_EnableSpawning = true;
    int m_MaxCount = 20;
    SpawnMode m_SpawnMode = SpawnMode::AtNight;
    float m_SpawnInterval = 30.0f;        // seconds
    std::vector<std::string> m_Templates; // names under "Animals/"

    const std::vector<Engine::Ref<EntityEventHandler>>& AliveCannibals() const { return m_AliveCannibals; }
    // The panel's "Remove All": every creature named like a cannibal, except
    // those of the room (their owner removes those for everyone).
    void RemoveAll();
    // The panel's widgets, one ImGui frame.
    void DrawPanel();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Spawn();

    float m_LastUpdateTime = 0.0f;
    std::vector<Engine::Ref<Engine::GameObject>> m_SpawnPoints;
    std::vector<Engine::Ref<EntityEventHandler>> m_AliveCannibals;
    int m_Panel = 0;
    bool m_WarnedNoPoints = false;
};

} // namespace Emberwild::AI
