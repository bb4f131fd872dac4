/*
 * Flips a stored on/off state on a click with button 0 and keeps the check mark's visibility in
 * step with it.
 */
#pragma once
// An on/off switch; `graphic` (the check mark) shows while on.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& data) override {
        if (data.button == 0 && IsInteractable()) SetIsOn(!m_IsOn);
    }

private:
    void Set(bool on, bool notify) {
        // Done before the equality test, so setting the current value again still brings the
        // graphic into line.
        if (Graphic* g = graphic.Get()) g->SetEnabled(on);
        if (on == m_IsOn) return;
        // Stored before the event, so listeners see the new state.
        m_IsOn = on;
        if (notify) onValueChanged.Invoke(on);
    }
    bool m_IsOn = false;
};

} // namespace Engine
