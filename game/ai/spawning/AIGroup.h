#pragma once
// A place that fills itself with creatures while players are near, on the
// room's master only: up to m_MaxCount from its templates, one per
// m_SpawnInterval, only behind every near player and at the allowed time of
// day; when every player is far it removes those that see no one. The
// players are measured afresh at each check (players come and go), and a
// spawn needs the navigation mesh within m_GroupRadius.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ai/spawning/SpawnMode.h"
#include "game/core/EntityEventHandler.h"

namespace Emberwild::AI {

class AIGroup : public Engine::Component {
public:
    bool m_EnableSpawning = true;
    bool m_MakeAgentsChildren = true;
    std::vector<std::string> m_Templates; // names under "Animals/"
    float m_GroupRadius = 10.0f;          // metres around the group where creatures appear
    float m_DetectRadius = 10.0f;         // metres beyond that at which a player counts as near
    int m_MaxCount = 3;
    SpawnMode m_SpawnMode = SpawnMode::AtNight;
    float m_SpawnInterval = 30.0f; // seconds after a spawn, and while full
    int m_TickInterval = 5;        // seconds between checks (at least 0.05)

    int AgentsCount() const { return m_AgentsCount; }
    float NextSpawnTime() const { return m_LastUpdateTime; }
    const std::vector<Engine::Ref<EntityEventHandler>>& AliveAgents() const { return m_AliveAgents; }

    // One group check against these player positions and forward directions (Update's step).
    void Check(const std::vector<std::pair<Engine::Vector3, Engine::Vector3>>& players);

protected:
    void Update() override;

private:
    void TrySpawn();
    void RemoveAgents();
    void Prune();

    float m_NextTickTime = 0.0f;
    float m_LastUpdateTime = 0.0f;
    std::vector<Engine::Ref<EntityEventHandler>> m_AliveAgents;
    int m_AgentsCount = 0;
};

} // namespace Emberwild::AI
