/*
 * Draws 2D quads over what is already in the framebuffer, from canvas draw lists, single pieces of
 * text and ImGui panels. Render sizes the canvases, sets the shared GL state in Begin, sends each
 * item to DrawImage or DrawRuns, then draws the panels on top. Both paths collect vertices through
 * Quad and upload them with Flush into one vertex buffer, eight floats a vertex. Init must have
 * run first with a GL context current, and the destructor needs that context too.
 */
#include "render/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>

#include "base/math/Matrix4x4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/ui/RichText.h"
#include "render/GpuCache.h"
#include "render/Shaders.h"

using namespace Engine;

namespace Render {
namespace {

struct Token {
    std::string text;
    Color color;
    bool newline = false;
};

// Words and the spaces after them keep their run's colour; a newline is its own token.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        std::string word;
        for (char c : run.text) {
            // The word so far goes out before the break, to keep the order. Two newlines in a row
            // give two break tokens and so an empty line.
            if (c == '\n') {
                if (!word.empty()) tokens.push_back({word, run.color});
                word.clear();
                tokens.push_back({"", run.color, true});
                continue;
            }
            word += c;
            if (c == ' ') {
                tokens.push_back({word, run.color});
                word.clear();
            }
        }
        if (!word.empty()) tokens.push_back({word, run.color});
    }
    return tokens;
}

} // namespace

UiRenderer::~UiRenderer() {
    if (panelsReady_ && panels_) {
        // The backend keeps its state in the current ImGui context, so the panels' own context is
        // selected first; panels_ must still be alive here.
        ImGui::SetCurrentContext(panels_->context());
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Records the vertex layout in the vertex array once, so Flush only has to bind it. The result
// tells whether the shader built; a font that fails to load does not change it.
bool UiRenderer::Init(GpuCache& cache, const std::string& fontPath) {
    cache_ = &cache;
    font_.Load(fontPath);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 8 * sizeof(float); // position 2, uv 2, colour 4
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return program_.Build("ui", Shaders::kUiVertex, Shaders::kUiFragment);
}

void UiRenderer::SizeCanvases(int width, int height) {
    for (Canvas* canvas : Canvas::AllInDrawOrder())
        canvas->size = {static_cast<float>(width), static_cast<float>(height)};
}

void UiRenderer::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, while alpha itself adds up as coverage: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 x 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uProjection", Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
    program_.Set("uTexture", 0);
    program_.Set("uRadial", 0);
    glActiveTexture(GL_TEXTURE0);
}

void UiRenderer::Render(int width, int height) {
    SizeCanvases(width, height);
    Begin(width, height);
    for (Canvas* canvas : Canvas::AllInDrawOrder())
        for (const UIDrawItem& item : canvas->BuildDrawList()) DrawItem(item);
    // The last item may have left clipping on, which would cut the panels.
    glDisable(GL_SCISSOR_TEST);
    RenderPanels(width, height);
    glDisable(GL_BLEND);
}

void UiRenderer::DrawItem(const UIDrawItem& item) {
    if (item.clip) {
        glEnable(GL_SCISSOR_TEST);
        // A negative size is a GL error that would leave the previous scissor box in force, so it
        // is raised to zero, which hides the item.
        glScissor(static_cast<int>(item.clip->x), static_cast<int>(item.clip->y),
                  static_cast<int>(std::max(0.0f, item.clip->width)),
                  static_cast<int>(std::max(0.0f, item.clip->height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (item.kind == UIDrawItem::Kind::Image)
        DrawImage(item);
    else
        DrawRuns(item);
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Color c,
                      std::vector<float>& out) const {
    const float v[6][4] = {{x0, y0, s0, t0}, {x1, y0, s1, t0}, {x1, y1, s1, t1},
                           {x0, y0, s0, t0}, {x1, y1, s1, t1}, {x0, y1, s0, t1}};
    for (const auto& p : v) out.insert(out.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
}

void UiRenderer::Flush(std::vector<float>& vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
    glBindVertexArray(0);
    vertices.clear();
}

void UiRenderer::DrawImage(const UIDrawItem& item) {
    Rect r = item.rect;
    Rect uv{0, 0, 1, 1};
    // The shader cuts the sweep only for a partial radial fill over the full image. A sweep of 360
    // degrees, or a fill already trimmed to a smaller rect or uv, is drawn as a plain quad.
    const bool radial = item.filled && item.fill.radialSweepDegrees != 360.0f && item.fill.uv == Rect{0, 0, 1, 1} &&
                        item.fill.rect == item.rect;
    if (item.filled) {
        r = item.fill.rect;
        uv = item.fill.uv;
    }
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    program_.Set("uAlphaOnly", 0);
    program_.Set("uRadial", radial ? 1 : 0);
    if (radial) {
        program_.Set("uRadialRect", r.x, r.y, r.width, r.height);
        glUniform2f(program_.Location("uRadialAngles"), item.fill.radialStartDegrees, item.fill.radialSweepDegrees);
    }
    glBindTexture(GL_TEXTURE_2D, cache_->Texture(item.sprite));
    std::vector<float> vertices;
    Quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), item.color, vertices);
    Flush(vertices);
    // Text goes through the same program without setting this, so it must not inherit the sweep.
    program_.Set("uRadial", 0);
}

void UiRenderer::DrawRuns(const UIDrawItem& item) {
    const Font::Atlas* atlas = font_.AtlasFor(item.fontSize);
    if (!atlas) return;
    const float lineHeight = atlas->ascent + atlas->descent + atlas->lineGap;
    // Break into lines: explicit newlines, then words that would overflow the box.
    struct Line {
        // These point into the tokens vector below, which must not change while the lines are in
        // use.
        std::vector<const Token*> tokens;
        float width = 0.0f;
    };
    const std::vector<Token> tokens = Tokenize(item.runs);
    std::vector<Line> lines(1);
    for (const Token& token : tokens) {
        if (token.newline) {
            lines.emplace_back();
            continue;
        }
        const float w = font_.Measure(*atlas, token.text);
        // A word wider than the box still gets a line to itself, since an empty line never breaks.
        // The half pixel absorbs rounding: in a box of 100, a line at 80 takes a word of 20.4 but
        // not one of 21.
        if (!lines.back().tokens.empty() && lines.back().width + w > item.rect.width + 0.5f) lines.emplace_back();
        lines.back().tokens.push_back(&token);
        lines.back().width += w;
    }
    const int anchor = static_cast<int>(item.alignment);
    const int column = anchor % 3, row = anchor / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Text taller than the box gives a negative top when centred or at the bottom, and so runs
    // past the upper edge.
    const float top =
        row == 0 ? 0.0f : (row == 1 ? (item.rect.height - blockHeight) * 0.5f : item.rect.height - blockHeight);
    std::vector<float> vertices;
    std::vector<GlyphQuad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = column == 0
                      ? 0.0f
                      : (column == 1 ? (item.rect.width - lines[i].width) * 0.5f : item.rect.width - lines[i].width);
        const float baseline = top + lineHeight * static_cast<float>(i) + atlas->ascent;
        for (const Token* token : lines[i].tokens) {
            quads.clear();
            font_.LayoutLine(*atlas, token->text, x, baseline, quads);
            for (const GlyphQuad& q : quads) {
                // Layout is y-down from the box's top; the screen is y-up.
                const float left = item.rect.x + q.x0, right = item.rect.x + q.x1;
                // A glyph edge 10 below the top of a box that ends at y = 150 lands at 140. In the
                // call below t1 goes with the lower edge, as it belongs to y1.
                const float upper = item.rect.yMax() - q.y0, lower = item.rect.yMax() - q.y1;
                Quad(left, lower, right, upper, q.s0, q.t1, q.s1, q.t0, token->color, vertices);
            }
        }
    }
    program_.Set("uAlphaOnly", 1);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    Flush(vertices);
    program_.Set("uAlphaOnly", 0);
}

void UiRenderer::DrawText(const std::string& richText, const Rect& rect, float fontSize, Color color,
                          TextAnchor alignment) {
    UIDrawItem item{.kind = UIDrawItem::Kind::Text,
                    .rect = rect,
                    .color = color,
                    .runs = RichText::Parse(richText, color),
                    .fontSize = fontSize,
                    .alignment = alignment};
    // This runs outside Render, so the state is set again, with the size of the last Begin. Before
    // there was one, 1 stands in, since a zero width would divide by zero in the projection.
    Begin(width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1);
    glDisable(GL_SCISSOR_TEST);
    DrawRuns(item);
    glDisable(GL_BLEND);
}

void UiRenderer::RenderPanels(int width, int height) {
    if (!panels_ || !panels_->drawData()) return;
    ImGui::SetCurrentContext(panels_->context());
    // Started on the first call that has panel data, as it needs the GL context; after a failure
    // it is tried again on the next call.
    if (!panelsReady_) panelsReady_ = ImGui_ImplOpenGL3_Init("#version 330");
    if (!panelsReady_) return;
    panels_->SetDisplaySize({static_cast<float>(width), static_cast<float>(height)});
    ImGui_ImplOpenGL3_NewFrame(); // uploads the font atlas once
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(panels_->drawData()));
}

} // namespace Render
