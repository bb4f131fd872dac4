#pragma once
// What the equipment display tells about worn pieces: the player's character
// (PlayerManager) keeps the flags and shows them to the room. Declared here
// so the screens need not know the room's classes.

namespace Emberwild::GUISystem {

class ArmorWearer {
public:
    virtual void EquipArmor(int index, bool worn) = 0;
    // False for an index it does not have.
    virtual bool IsWorn(int index) const = 0;

protected:
    ~ArmorWearer() = default;
};

} // namespace Emberwild::GUISystem
