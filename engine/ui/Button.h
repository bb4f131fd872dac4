#pragma once
// Calls its click listeners when pressed and released over it (no drag).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override {
        if (data.button == 0 && IsInteractable()) onClick.Invoke();
    }
};

} // namespace Engine
