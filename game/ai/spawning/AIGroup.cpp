/*
 * Keeps a group of creatures around a point. Update throttles the work and gathers the players,
 * and Check decides from their distance and facing whether to spawn one creature, remove the idle
 * ones or do nothing. The list of live agents is the shared state: spawning adds to it, while
 * death, pruning and removal take from it, and m_AgentsCount is set again after each change.
 */
#include "game/ai/spawning/AIGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/util/Random.h"
#include "game/ai/brain/AISettings.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"

namespace Emberwild::AI {

// Without a clock only AllDay may spawn; the other modes wait until one exists.
bool SpawnAllowedNow(SpawnMode mode) {
    if (mode == SpawnMode::AllDay) return true;
    const TimeOfDay* clock = TimeOfDay::Instance();
    if (!clock) return false;
    const TimeOfDayState state = clock->State.Get();
    return mode == SpawnMode::AtNight ? state == TimeOfDayState::Night : state == TimeOfDayState::Day;
}

void AIGroup::Update() {
    const Net::NetworkClient* client = NetworkService::Client();
    // With no client, or outside a room, this device runs the group itself; inside a room only the
    // master does, or each device would spawn its own creatures.
    if (client && client->InRoom() && !client->IsMasterClient()) return;
    const float now = Engine::Time::time();
    if (now < m_NextTickTime) return;
    m_NextTickTime = now + std::max(0.05f, static_cast<float>(m_TickInterval));
    PlayerManager::CleanupNulls();
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> players;
    for (const auto& player : PlayerManager::allPlayers)
        if (player) players.emplace_back(player->transform().position(), player->transform().forward());
    Check(players);
}

void AIGroup::Prune() {
    // Drops creatures that were destroyed without their Death listener having removed them.
    std::erase_if(m_AliveAgents, [](const Engine::Ref<EntityEventHandler>& agent) { return !agent; });
    m_AgentsCount = static_cast<int>(m_AliveAgents.size());
}

void AIGroup::Check(const std::vector<std::pair<Engine::Vector3, Engine::Vector3>>& players) {
    Prune();
    const Engine::Vector3 centre = transform().position();
    const float near = m_GroupRadius + m_DetectRadius;
    bool anyNear = false, allBehind = true;
    for (const auto& [position, forward] : players) {
        if (Engine::Vector3::Distance(position, centre) >= near) continue;
        anyNear = true;
        // A negative dot product means the player faces away from the centre. One near player
        // facing it is enough to block the spawn.
        allBehind = allBehind && Engine::Vector3::Dot(forward, centre - position) < 0.0f;
    }
    const float now = Engine::Time::time();
    if (anyNear) {
        // While full, the wait is pushed forward at each check, so a death does not bring an
        // instant replacement. With a 30 second interval, a full check at 100 sets 130; a death at
        // 102 is not made good at the 105 check, but only after 130.
        if (m_AgentsCount >= m_MaxCount) m_LastUpdateTime = now + m_SpawnInterval;
        if (m_EnableSpawning && now > m_LastUpdateTime && m_AgentsCount < m_MaxCount && allBehind) TrySpawn();
        return;
    }
    // The extra 10 metres keep a player at the border from making creatures come and go. With both
    // radii at 10, near ends at 20 and far begins past 30; between them nothing changes. With no
    // players at all this is true, so the group empties.
    const bool allFar = std::all_of(players.begin(), players.end(), [&](const auto& player) {
        return Engine::Vector3::Distance(player.first, centre) > near + 10.0f;
    });
    if (!m_AliveAgents.empty() && allFar) RemoveAgents();
}

void AIGroup::TrySpawn() {
    if (!SpawnAllowedNow(m_SpawnMode) || m_Templates.empty()) return;
    // Set before the mesh is sampled, so a failed attempt also waits a full interval; a refusal by
    // the time of day above does not, and is tried again at the next check.
    m_LastUpdateTime = Engine::Time::time() + m_SpawnInterval;
    const Engine::Vector2 a = Engine::Random::insideUnitCircle(), b = Engine::Random::insideUnitCircle();
    const Engine::Vector3 point = transform().position() + Engine::Vector3{a.x * m_GroupRadius, 0, b.y * m_GroupRadius};
    Engine::NavigationSystem* nav = Engine::NavigationSystem::Current();
    const auto onMesh = nav ? nav->SamplePosition(point, m_GroupRadius) : std::nullopt;
    if (!onMesh) return; // a creature off the mesh could never move
    const std::string& name =
        m_Templates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_Templates.size())))];
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, Engine::Random::Range(-360.0f, 360.0f), 0);
    Engine::GameObject* creature = NetworkInstantiate("Animals/" + name, *onMesh, turn);
    if (!creature) return;
    if (m_MakeAgentsChildren) creature->transform().SetParent(&transform(), true);
    auto* hub = creature->GetComponent<EntityEventHandler>();
    if (!hub) return Engine::Log::Error("EntityEventHandler is null!");
    m_AliveAgents.emplace_back(hub);
    m_AgentsCount = static_cast<int>(m_AliveAgents.size());
    const Engine::Ref<EntityEventHandler> dead(hub);
    hub->Death.AddListener(BindTo<void()>(this, reinterpret_cast<std::uintptr_t>(hub), [this, dead] {
        // Death frees the place at once, even while the body is still in the world.
        std::erase(m_AliveAgents, dead);
        m_AgentsCount = static_cast<int>(m_AliveAgents.size());
    }));
}

// A creature that still sees a player stays, so a chase does not vanish mid-run.
void AIGroup::RemoveAgents() {
    // Walks backwards so that an erase shifts only entries already visited.
    for (std::size_t i = m_AliveAgents.size(); i-- > 0;) {
        EntityEventHandler* agent = m_AliveAgents[i].Get();
        if (!agent) {
            m_AliveAgents.erase(m_AliveAgents.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        AISettings* settings = agent->GetComponent<AISettings>();
        // A creature without settings cannot be asked what it sees, so it stays as well.
        if (!settings || settings->Detection().HasVisibleTarget()) continue;
        m_AliveAgents.erase(m_AliveAgents.begin() + static_cast<std::ptrdiff_t>(i));
        NetworkDestroy(agent->gameObject());
    }
    m_AgentsCount = static_cast<int>(m_AliveAgents.size());
}

} // namespace Emberwild::AI
