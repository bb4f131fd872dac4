#pragma once
// Draws the widget tree's draw lists (Canvas::BuildDrawList) over the scene:
// coloured and textured images with their fills, and text with its rich-text
// colours in the DejaVu font. Canvases are sized to the drawable surface
// before drawing, the same size the event system hit-tests against, so what
// the pointer hits is what is seen.
#include <string>
#include <vector>

#include "base/math/Color.h"
#include "engine/ui/UIDrawItem.h"
#include "render/Font.h"
#include "render/GlProgram.h"

namespace Engine {
class ImGuiPanels;
}

namespace Render {

class GpuCache;

class UiRenderer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. Without the font, images still draw.
    bool Init(GpuCache& cache, const std::string& fontPath = kDefaultFont);
    // Every enabled canvas of the current world, then the tool panels if set.
    void Render(int width, int height);
    void SetPanels(Engine::ImGuiPanels* panels) { panels_ = panels; }
    bool hasPanels() const { return panels_ != nullptr; }
    // One piece of text outside any canvas (the frame-rate label).
    void DrawText(const std::string& richText, const Engine::Rect& rect, float fontSize, Engine::Color color,
                  Engine::TextAnchor alignment);
    static void SizeCanvases(int width, int height);

private:
    void Begin(int width, int height);
    void DrawItem(const Engine::UIDrawItem& item);
    void DrawImage(const Engine::UIDrawItem& item);
    void DrawRuns(const Engine::UIDrawItem& item);
    void Quad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Engine::Color c,
              std::vector<float>& out) const;
    void Flush(std::vector<float>& vertices);
    void RenderPanels(int width, int height);

    GpuCache* cache_ = nullptr;
    Font font_;
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    Engine::ImGuiPanels* panels_ = nullptr;
    bool panelsReady_ = false;
};

} // namespace Render
