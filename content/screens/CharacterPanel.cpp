/*
 * Builds the figure in the inventory window out of plain coloured rectangles and wires it to the
 * components that work on it. BuildCharacterPanel draws the bare body and the underwear, then each
 * clothing piece as a switched-off object, and registers these with a CharacterEquipment on the
 * host. The defense label goes to a PlayerStatsGUI on the area, and both components are returned
 * to the caller.
 */
#include "content/screens/CharacterPanel.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/gui/CharacterEquipment.h"
#include "game/items/gui/PlayerStatsGUI.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

struct Part {
    const char* name;
    Vector2 centre; // from the figure's centre, pixels
    Vector2 size;
    Color color;
};

constexpr Color kSkin{0.86f, 0.70f, 0.56f, 1};
constexpr Color kLeather{0.48f, 0.30f, 0.16f, 1};
constexpr Color kIron{0.62f, 0.64f, 0.68f, 1};

// The pieces in equipment index order; the gaps are the free indices.
constexpr Part kPieces[] = {
    {"Leather Hat", {0, 84}, {40, 14}, kLeather},    {"Leather Jacket", {0, 30}, {58, 62}, kLeather},
    {"Leather Pants", {0, -38}, {46, 64}, kLeather}, {"Leather Boots", {0, -78}, {50, 14}, {0.32f, 0.2f, 0.1f, 1}},
    {"Iron Helmet", {0, 80}, {40, 24}, kIron},       {"Iron Chestplate", {0, 30}, {60, 60}, kIron},
};

Image* Draw(GameObject& figure, const Part& part) {
    Image* image = MakePanel(part.name, figure, At({0.5f, 0.5f}, part.centre, part.size), part.color);
    image->raycastTarget = false;
    return image;
}

} // namespace

CharacterPanel BuildCharacterPanel(GameObject& area, GameObject& host) {
    GameObject* figure = MakeWidget("Character", area, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    for (const Part& body : {Part{"Head", {0, 72}, {30, 34}, kSkin}, Part{"Body", {0, 24}, {50, 58}, kSkin},
                             Part{"Arms", {0, 28}, {78, 12}, kSkin}, Part{"BodyLegs", {0, -40}, {40, 68}, kSkin}})
        Draw(*figure, body);
    auto* equipment = host.AddComponent<GUISystem::CharacterEquipment>();
    // The underwear has its own field, apart from the numbered pieces, and is left active.
    equipment->m_Underwear = &Draw(*figure, {"Underwear", {0, -12}, {42, 16}, {0.92f, 0.92f, 0.95f, 1}})->gameObject();
    // The ID is the position in kPieces, Leather Hat 0 to Iron Chestplate 5, so inserting or
    // reordering entries there renumbers the pieces.
    int index = 0;
    for (const Part& piece : kPieces) {
        GameObject& object = Draw(*figure, piece)->gameObject();
        object.SetActive(false);
        equipment->m_EquipmentPieces.push_back({.m_ItemID = index++, .m_ItemName = piece.name, .m_Object = &object});
    }
    CharacterPanel panel{.Equipment = equipment};
    // The number covers 4 to 28 pixels above the bottom edge and its caption 28 to 48, so the two
    // touch without overlapping.
    Text* defense = MakeLabel("Defense", area, At({0.5f, 0}, {0, 16}, {120, 24}), "0%", 18);
    MakeLabel("DefenseCaption", area, At({0.5f, 0}, {0, 38}, {120, 20}), "Defense", 13);
    panel.Stats = area.AddComponent<GUISystem::PlayerStatsGUI>();
    panel.Stats->m_DefenseText = defense;
    return panel;
}

} // namespace Emberwild::Content
