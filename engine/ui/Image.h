#pragma once
// A picture: a sprite id (resolved by the renderer) tinted by the colour,
// optionally cut by a fill amount (bars, progress, cooldowns).
#include "engine/ui/Graphic.h"

namespace Engine {

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    std::string sprite; // sprite id the renderer resolves; empty = plain colour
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

} // namespace Engine
