#pragma once
// The figure that wears what the equipment places hold: each piece shows
// while its item is worn, the underwear hides under pieces that cover it,
// and every change of a worn flag goes to the player's character, which
// shows it to the room.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/ItemHolder.h"
#include "game/items/gui/ArmorWearer.h"

namespace Emberwild::GUISystem {

class CharacterEquipment : public Engine::Component {
public:
    static constexpr int kUnderwearIndex = 11;

    struct EquipmentPiece {
        ItemHolder* CorrespondingHolder = nullptr; // the holder it shows, or none
        int m_ItemID = 0;                          // index among the character's worn pieces
        std::string m_ItemName;
        Engine::Ref<Engine::GameObject> m_Object;
    };

    Engine::Ref<Engine::Component> playerManager; // an ArmorWearer
    std::vector<EquipmentPiece> m_EquipmentPieces;
    Engine::Ref<Engine::GameObject> m_Underwear;

    void On_EquipmentChanged(ItemHolder& holder);
    void HandleUnderwear(ItemHolder& holder);

    // Names of the pieces shown now, in piece order.
    std::vector<std::string> ShownPieces() const;
    bool UnderwearShown() const { return m_Underwear && m_Underwear->activeSelf(); }

    void Start() override;
    void OnDestroy() override;

private:
    void Report(int index, bool worn);
    static bool DisablesUnderwear(const ItemHolder& holder);
    bool m_Listening = false;
};

} // namespace Emberwild::GUISystem
