#include "game/world/MineableObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/ProbabilityUtils.h"
#include "game/multiplayer/NetworkActions.h"

namespace Emberwild {

MineableObject::MineableObject(const MineableObject& o)
    : Engine::Component(o),
      m_RequiredToolPurpose(o.m_RequiredToolPurpose),
      m_Resistance(o.m_Resistance),
      m_DestroyedObject(o.m_DestroyedObject),
      m_DestroyedObjectOffset(o.m_DestroyedObjectOffset),
      m_Loot(o.m_Loot),
      m_ShowGatherMessage(o.m_ShowGatherMessage),
      m_MessageColor(o.m_MessageColor),
      m_LootNameColor(o.m_LootNameColor),
      m_CurrentHealth(o.m_CurrentHealth) {}

void MineableObject::OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency) {
    if (m_IsDestroyed) return;
    if (std::find(toolPurposes.begin(), toolPurposes.end(), m_RequiredToolPurpose) == toolPurposes.end()) return;
    ReceiveDamage(damage);
    // The destroying hit gives loot too.
    if (!m_Loot.empty()) GiveLootToPlayer(efficiency);
}

void MineableObject::ReceiveDamage(float damage) {
    m_CurrentHealth -= (1.0f - m_Resistance) * damage;
    if (m_CurrentHealth < std::numeric_limits<float>::min()) DestroyObject();
}

std::vector<float> MineableObject::GetLootProbabilities() const {
    std::vector<float> chances;
    for (const LootItem& loot : m_Loot) chances.push_back(loot.SpawnChance());
    return chances;
}

void MineableObject::GiveLootToPlayer(float amountFactor) {
    const int pick = ProbabilityUtils::RandomChoiceFollowingDistribution(GetLootProbabilities());
    if (pick < 0) return;
    const LootItem& loot = m_Loot[static_cast<std::size_t>(pick)];
    int added = 0;
    loot.AddToInventory(added, amountFactor);
    if (!m_ShowGatherMessage || added <= 0) return;
    if (MessageDisplayer* display = MessageDisplayer::Instance())
        display->PushMessage("Gathered <color=" + HexColor(m_LootNameColor) + ">" + loot.ItemName() + "</color> x " +
                                 std::to_string(added),
                             m_MessageColor, 16);
}

std::string MineableObject::HexColor(Engine::Color color) {
    const auto byte = [](float c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

void MineableObject::SpawnRemains() {
    if (m_DestroyedObject.empty()) return;
    const Engine::Vector3 at = transform().position() + transform().TransformDirection(m_DestroyedObjectOffset);
    NetworkInstantiate("Objects/" + m_DestroyedObject, at, Engine::Quaternion::Identity());
}

void MineableObject::DestroyObject() {
    if (m_IsDestroyed) return;
    m_IsDestroyed = true;
    SpawnRemains();
    // Listeners hear it while the object still reads as alive.
    Destroyed.Send();
    Engine::Object::Destroy(&gameObject());
}

void MineableObject::DestroyObjectRPC() {
    m_IsDestroyed = true;
    Engine::Object::Destroy(&gameObject());
}

} // namespace Emberwild
