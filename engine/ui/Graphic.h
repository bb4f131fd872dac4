#pragma once
// Base of the widgets that draw: a colour and whether the pointer can hit it.
#include "engine/core/Component.h"
#include "base/math/Color.h"
#include "engine/ui/UIDrawItem.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Appends this graphic's items; `alpha` is the groups' combined alpha.
    virtual void AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace Engine
