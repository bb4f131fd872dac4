#pragma once
// The equipment places of the inventory screen: each change of a worn piece
// is announced as the inventory's EquipmentChanged, and putting a new piece
// on plays the equip sound. Wear ticks change the piece, not the piece worn,
// so they announce without a sound.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/items/gui/GUIBehaviour.h"
#include "game/items/gui/Slot.h"

namespace Emberwild::GUISystem {

class CharacterEquipmentHandler : public GUIBehaviour<> {
public:
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_EquipAudio;
    std::vector<Engine::Ref<Slot>> m_EquipSlots; // the inventory's equipment places when left empty

    void Start() override;
    void OnDestroy() override;

private:
    void On_HolderUpdated(ItemHolder& holder);

    struct Followed {
        ItemHolderPtr Holder;
        std::weak_ptr<SavableItem> Worn;
    };
    std::vector<Followed> m_Followed;
};

} // namespace Emberwild::GUISystem
