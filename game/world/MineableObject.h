#pragma once
// Something a tool gathers from: every qualifying hit takes health and gives
// a weighted random loot item; at no health the object goes, leaving its
// remains ("Objects/<name>") behind.
#include <string>
#include <vector>

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "game/core/Message.h"
#include "game/core/ToolPurpose.h"
#include "game/stations/LootItem.h"

namespace Emberwild {

class MineableObject : public Engine::Component {
public:
    MineableObject() = default;
    MineableObject(const MineableObject& o);

    Message<> Destroyed; // sent when damage destroyed it (not by a peer's destroy)

    ToolPurpose m_RequiredToolPurpose = ToolPurpose::CutWood;
    float m_Resistance = 0.5f;               // share of each hit's damage absorbed
    std::string m_DestroyedObject;           // remains, created as "Objects/<name>"; empty for none
    Engine::Vector3 m_DestroyedObjectOffset; // local
    std::vector<LootItem> m_Loot;
    bool m_ShowGatherMessage = true;
    Engine::Color m_MessageColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Color m_LootNameColor{1.0f, 0.921569f, 0.0156863f, 1.0f};
    float m_CurrentHealth = 100.0f;

    float Health() const { return m_CurrentHealth; }
    const std::string& DestroyedObject() const { return m_DestroyedObject; }
    Engine::Vector3 DestroyedObjectOffset() const { return m_DestroyedObjectOffset; }
    bool IsDestroyed() const { return m_IsDestroyed; }

    // A tool's hit: ignored unless one purpose matches, and once destroyed.
    void OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency);
    void ReceiveDamage(float damage);
    void GiveLootToPlayer(float amountFactor);
    std::vector<float> GetLootProbabilities() const;
    virtual void DestroyObject();
    // A peer destroyed it: gone here too, with no remains and no message.
    void DestroyObjectRPC();

    // "#RRGGBB" of a colour, alpha dropped.
    static std::string HexColor(Engine::Color color);

protected:
    void SpawnRemains();
    void MarkDestroyed() { m_IsDestroyed = true; }

private:
    bool m_IsDestroyed = false;
};

} // namespace Emberwild
