#pragma once
// The figure beside the equipment places: a body drawn by code whose parts
// are the pieces the equipment display shows (0 Leather Hat, 1 Leather
// Jacket, 2 Leather Pants, 3 Leather Boots, 4 Iron Helmet, 5 Iron
// Chestplate, 6-10 free, 11 underwear), and the defense of the worn armour.
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Emberwild::GUISystem {
class CharacterEquipment;
class PlayerStatsGUI;
} // namespace Emberwild::GUISystem

namespace Emberwild::Content {

struct CharacterPanel {
    GUISystem::CharacterEquipment* Equipment = nullptr;
    GUISystem::PlayerStatsGUI* Stats = nullptr;
};

// Fills `area` (a rectangle inside the inventory window) with the figure and the defense text. The
// display listens from `host`, which stays active while the window is closed.
CharacterPanel BuildCharacterPanel(Engine::GameObject& area, Engine::GameObject& host);

} // namespace Emberwild::Content
