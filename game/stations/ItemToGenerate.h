#pragma once
// An initial item of a box: a named item with a small random amount, or a
// random item of the database.
#include <string>

#include "game/items/SavableItem.h"

namespace Emberwild {

class ItemToGenerate {
public:
    bool m_Random = false;
    std::string m_CustomName;
    int m_StackSize = 1;

    // The item to put in the slot, or false when the name or the drawn id is unknown.
    bool TryGenerate(const ItemDatabase& database, SavableItemPtr& item) const;
    ItemDataPtr GenerateItemData(const ItemDatabase& database) const;

private:
    ItemDataPtr Pick(const ItemDatabase& database, int& amount) const;
};

} // namespace Emberwild
