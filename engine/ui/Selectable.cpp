/*
 * Keeps the press, hover and selection flags of a widget and turns them into one tint for its
 * target graphic. The handlers change a flag first and then call ApplyTint, which recomputes the
 * colour from scratch.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Evaluate(gameObject()).interactable;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

Color Selectable::CurrentTint() const {
    // The first match wins: a widget both pressed and hovered shows the pressed colour, and not
    // being interactable overrides the rest.
    if (!IsInteractable()) return colors.disabled;
    if (m_Pressed) return colors.pressed;
    if (m_Hovered) return colors.highlighted;
    if (m_Selected) return colors.selected;
    return colors.normal;
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->color = CurrentTint();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    m_Pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_Pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    m_Pressed = m_Hovered = false;
    ApplyTint();
}

} // namespace Engine
