#pragma once
// A choice among option texts. Clicking opens or closes the list (the
// renderer shows it while expanded); Select picks an option.
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string sprite;
    };
    Ref<Text> captionText;
    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return m_Options; }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int value() const { return m_Value; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // The text of the chosen option; empty when there are no options.
    std::string selectedText() const;
    bool isExpanded() const { return m_Expanded; }
    void Show() { m_Expanded = IsInteractable() && !m_Options.empty(); }
    void Hide() { m_Expanded = false; }
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& data) override {
        if (data.button != 0 || !IsInteractable()) return;
        if (m_Expanded)
            Hide();
        else
            Show();
    }

private:
    void Set(int index, bool notify);
    std::vector<OptionData> m_Options;
    int m_Value = 0;
    bool m_Expanded = false;
};

} // namespace Engine
