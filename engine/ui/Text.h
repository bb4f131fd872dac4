#pragma once
// A text label; with richText its colour tags split it into coloured runs.
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 14.0f; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true; // off: tags are shown as typed

    std::vector<TextRun> Runs() const;
    void AppendDrawItems(std::vector<UIDrawItem>& out, float alpha) const override;
};

} // namespace Engine
