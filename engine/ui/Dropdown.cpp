/*
 * Keeps a dropdown's options, chosen index and caption in step, refreshing the caption whenever
 * options or choice change.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace Engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) m_Options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_Options.clear();
    m_Value = 0;
    m_Expanded = false;
    RefreshShownValue();
}

std::string Dropdown::selectedText() const {
    // m_Value is 0 even with no options, hence the range check.
    return m_Value >= 0 && m_Value < static_cast<int>(m_Options.size()) ? m_Options[m_Value].text : std::string();
}

void Dropdown::Set(int index, bool notify) {
    int clamped = m_Options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(m_Options.size()) - 1);
    m_Expanded = false;
    // Picking the current option again still closes the list and refreshes the caption, but tells
    // no listener.
    if (clamped == m_Value) return RefreshShownValue();
    m_Value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->text = selectedText();
}

} // namespace Engine
