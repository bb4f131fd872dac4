#pragma once
// Base of the widgets that draw: a colour and whether the pointer can hit it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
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

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    std::string sprite;            // sprite id the renderer resolves; empty = plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1

    void AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const override;

private:
    float m_FillAmount = 1.0f;
};

class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 14.0f; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;   // off: tags are shown as typed

    std::vector<TextRun> Runs() const;
    void AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const override;
};

} // namespace Engine
