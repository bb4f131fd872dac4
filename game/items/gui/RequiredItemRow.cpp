/*
 * Fills one ingredient row and keeps the shown values beside the texts; an empty type stands for a
 * blank row.
 */
#include "game/items/gui/RequiredItemRow.h"

namespace Emberwild::GUISystem {

namespace {

void Write(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

} // namespace

void RequiredItemRow::Set(int amount, const std::string& type, int total, int have) {
    m_ShownType = type;
    m_ShownAmount = type.empty() ? 0 : amount;
    m_ShownTotal = type.empty() ? 0 : total;
    m_ShownHave = type.empty() ? 0 : have;
    const bool empty = type.empty();
    Write(m_Amount, empty ? "" : std::to_string(amount));
    Write(m_Type, type);
    Write(m_Total, empty ? "" : std::to_string(total));
    Write(m_Have, empty ? "" : std::to_string(have));
    // Exactly enough counts as enough: 6 of 6 takes m_HaveEnoughColor, 5 of 6 the other.
    if (m_Have) m_Have->color = have < total ? m_DontHaveEnoughColor : m_HaveEnoughColor;
}

} // namespace Emberwild::GUISystem
