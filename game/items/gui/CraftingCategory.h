#pragma once
// One tab of the crafting screen: a display name and the item categories it
// shows. Pressing it sends Selected with itself.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/core/Message.h"

namespace Emberwild::GUISystem {

class CraftingCategory : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    CraftingCategory() = default;
    CraftingCategory(std::string displayName, std::vector<std::string> categories)
        : m_DisplayName(std::move(displayName)), m_CorrespondingCategories(std::move(categories)) {}

    Message<CraftingCategory&> Selected;

    // Settings.
    std::string m_DisplayName;
    std::vector<std::string> m_CorrespondingCategories;

    const std::string& DisplayName() const { return m_DisplayName; }
    bool HasCategory(const std::string& name) const;
    // What a press does; the driver's tab line calls it too.
    void Press() { Selected.Send(*this); }

    void OnPointerClick(Engine::PointerEventData& data) override {
        if (data.button == 0 && IsInteractable()) Press();
    }
};

} // namespace Emberwild::GUISystem
