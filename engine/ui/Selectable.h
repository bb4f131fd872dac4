#pragma once
// Base of the widgets the player operates: a press state, a selection on
// press, and a colour tint of its target graphic per state. Not interactable
// (itself or through a canvas group) it still blocks the pointer but does
// nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "base/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Graphic;

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color selected{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    bool isPressed() const { return m_Pressed; }
    bool isSelected() const { return m_Selected; }
    void Select(); // makes this the event system's selected object
    // The tint for the current state (what targetGraphic shows).
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override {
        m_Hovered = true;
        ApplyTint();
    }
    void OnPointerExit(PointerEventData&) override {
        m_Hovered = false;
        ApplyTint();
    }
    void OnSelect(BaseEventData&) override {
        m_Selected = true;
        ApplyTint();
    }
    void OnDeselect(BaseEventData&) override {
        m_Selected = false;
        ApplyTint();
    }
    void OnDisable() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o)
        : Component(o), interactable(o.interactable), targetGraphic(o.targetGraphic), colors(o.colors) {}
    void ApplyTint();

private:
    bool m_Pressed = false, m_Hovered = false, m_Selected = false;
};

} // namespace Engine
