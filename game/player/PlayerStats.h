#pragma once
// Sits on the player: the hub's Defense is the sum of the "Defense" of every
// worn piece, counted again on each equipment change. Only the local
// player's copy listens, as the inventory is this client's own.
#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"

namespace Emberwild {

class ItemHolder;

class PlayerStats : public PlayerBehaviour {
public:
    // Listens to the inventory's equipment changes, once however often it is called.
    void SetPlayer();
    // Sets the defense as it is, without counting the worn pieces.
    void SetDefense(int defense);

    void Start() override;
    void OnDestroy() override;

private:
    bool IsLocal() const;
    void On_EquipmentChanged(ItemHolder& holder);

    bool m_Listening = false;
};

} // namespace Emberwild
