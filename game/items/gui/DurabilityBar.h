#pragma once
// The wear bar inside a slot or the item inspector: a background object, a
// filled picture and the colour ramp the fill reads its colour from. A plain
// record kept by value; copies of a slot carry their own.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/util/Gradient.h"

namespace Emberwild::GUISystem {

struct DurabilityBar {
    Engine::Ref<Engine::GameObject> m_Background;
    Engine::Ref<Engine::Image> m_Bar;
    Engine::Gradient m_ColorGradient;
    float m_Durability = 1.0f; // the fill shown, 0..1
    bool m_Active = true;

    // Shows or hides the whole bar.
    void SetActive(bool active);
    // Fills the bar to `durability` (clamped to 0..1) in the ramp's colour there.
    void SetFillAmount(float durability);
};

} // namespace Emberwild::GUISystem
