#pragma once
// Item icons drawn by code: a shape per category (circle for resources,
// diamond for tools...) in a colour that follows from the item's name, with
// the initials of its name on it. Registered in the sprite library under each
// item's icon path, which is what the slots put on their icon pictures.
#include <string>

#include "engine/sprites/SpriteImage.h"
#include "game/items/ItemDatabase.h"

namespace Emberwild::Content {

enum class IconShape { Circle, RoundedSquare, Diamond, Triangle, Shield, Square, Brick };

class ItemIconPainter {
public:
    static constexpr int kIconSize = 64; // pixels, square

    static IconShape ShapeFor(const std::string& category);
    // The first letters of the first two words: "Stone Axe" -> "SA", "Wood" -> "W".
    static std::string Initials(const std::string& itemName);
    // The same name always gives the same colour.
    static Engine::Color ColorFor(const std::string& itemName);
    static Engine::SpriteImage Paint(const ItemData& item, int size = kIconSize);
    // One sprite per item of the database, under its icon path (its name when
    // the path is empty). Returns how many were registered.
    static int RegisterIcons(const ItemDatabase& database, int size = kIconSize);
};

} // namespace Emberwild::Content
