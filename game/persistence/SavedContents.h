#pragma once
// What a station or box placed in the world keeps in the world record: its
// slots by role, and its number among the placed pieces. The world save
// writes and reads the texts; the object only gives and takes its slots.
#include <vector>

namespace Emberwild {

// A slot as the record keeps it: id and amount -1 (and durability -1) when empty; durability -1 without one.
struct SavedSlot {
    int id = -1;
    int amount = -1;
    float durability = -1.0f;
    bool empty() const { return id < 0 || amount < 1; }
    bool operator==(const SavedSlot&) const = default;
};

struct SavedSlots {
    SavedSlot fuel, input;       // campfire and furnace; the anvil's input
    std::vector<SavedSlot> loot; // result slots, the anvil's result, a box's holders
    bool operator==(const SavedSlots&) const = default;
};

class SavedContents {
public:
    virtual ~SavedContents() = default;
    // False for an object whose contents are not kept (world loot): it is saved as a placement only.
    virtual bool KeepsContents() const { return true; }
    // The slots exist (they are made when the object first runs).
    virtual bool ContentsReady() const = 0;
    virtual void SetPieceNumber(int number) = 0;
    virtual SavedSlots SaveContents() const = 0;
    // Fills the slots from a record; entries past the slots or naming no item leave a slot empty.
    virtual void LoadContents(const SavedSlots& slots) = 0;
};

} // namespace Emberwild
