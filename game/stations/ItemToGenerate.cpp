#include "game/stations/ItemToGenerate.h"

#include "engine/util/Random.h"

namespace Emberwild {

ItemDataPtr ItemToGenerate::Pick(const ItemDatabase& database, int& amount) const {
    ItemDataPtr data;
    if (m_Random) {
        // The upper bound is exclusive: the database's last item is never drawn.
        const int id = Engine::Random::Range(0, database.GetItemCount() - 1);
        if (!database.FindItemById(id, data)) return nullptr;
        amount = static_cast<int>(static_cast<float>(data->StackSize()) * 0.1f) + 1;
        return data;
    }
    if (!database.FindItemByName(m_CustomName, data)) return nullptr;
    amount = Engine::Random::Range(m_StackSize, m_StackSize + 3);
    return data;
}

bool ItemToGenerate::TryGenerate(const ItemDatabase& database, SavableItemPtr& item) const {
    int amount = 0;
    ItemDataPtr data = Pick(database, amount);
    if (!data) return false;
    item = std::make_shared<SavableItem>(data, amount); // clamped to 1..stack size by the item
    return true;
}

ItemDataPtr ItemToGenerate::GenerateItemData(const ItemDatabase& database) const {
    int amount = 0;
    return Pick(database, amount);
}

} // namespace Emberwild
