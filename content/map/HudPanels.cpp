/*
 * Paints the HUD pictures pixel by pixel, registers them as sprites, then builds the vitals bars,
 * damage effects and screen fader. BuildHudPanels registers the sprites before any panel, since
 * the hit indicator names one of them. Bars and damage pictures share the caller's canvas, while
 * the fader gets its own. The builders store image references in the GUI components, and the
 * caller gets the three components back in HudPanels.
 */
#include "content/map/HudPanels.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/sprites/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Used both for painting the arrows and for the count handed to DamageGUI, so the two must stay
// equal. Sixteen steps make 22.5 degrees each.
constexpr int kArrowSteps = 16;
// Anchors at opposite corners with a zero sizeDelta stretch the rectangle over its whole parent,
// whatever its size.
constexpr RectLayout kFullScreen{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}};

// A wedge pointing `degrees` counter-clockwise from up, white on clear.
SpriteImage PaintArrow(float degrees, int size) {
    SpriteImage image(size, size);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Into the arrow's own frame: v along the tip, u across (rows run from the top).
            const float px = (static_cast<float>(x) + 0.5f - half) / half;
            // Rows count downwards while py grows upwards, hence the swapped order. The half pixel
            // samples pixel centres: at size 64, row 0 gives 31.5 / 32, about 0.98.
            const float py = (half - static_cast<float>(y) - 0.5f) / half;
            // At 90 degrees c is 0 and s is 1, so v becomes -px and the tip lies on the left, a
            // quarter turn counter-clockwise from up.
            const float v = -s * px + c * py, u = c * px + s * py;
            // This is a half-width, compared with the distance from the axis on either side: 0.675
            // at v = 0 and 1.05 at the base, v = -0.5.
            const float width = 0.75f * (0.9f - v); // narrows to the tip at v = 0.9
            if (v > -0.5f && v < 0.9f && std::fabs(u) < width) image.SetPixel(x, y, Color::White());
        }
    return image;
}

SpriteImage PaintFrame(int size, int border) {
    SpriteImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x < border || y < border || x >= size - border || y >= size - border)
                image.SetPixel(x, y, Color::White());
    return image;
}

GUISystem::PlayerVitalsGUI* AddVitals(GameObject& canvas) {
    static constexpr const char* kNames[4] = {"Health", "Stamina", "Thirst", "Hunger"};
    const Color colours[4] = {
        {0.80f, 0.16f, 0.12f, 1}, {0.90f, 0.75f, 0.20f, 1}, {0.20f, 0.50f, 0.90f, 1}, {0.55f, 0.75f, 0.25f, 1}};
    auto* vitals = canvas.AddComponent<GUISystem::PlayerVitalsGUI>();
    // Names, colours and these addresses are matched by index, so a reordering must change all
    // three.
    Ref<Image>* bars[4] = {&vitals->m_HealthBar, &vitals->m_StaminaBar, &vitals->m_ThirstBar, &vitals->m_HungerBar};
    for (int i = 0; i < 4; ++i) {
        // Each bar sits 26 below the last, at -20, -46, -72 and -98, which leaves a gap of 8
        // between backs 18 high.
        const RectLayout back{.anchorMin = {0, 1},
                              .anchorMax = {0, 1},
                              .pivot = {0, 1},
                              .anchoredPosition = {20.0f, -20.0f - 26.0f * static_cast<float>(i)},
                              .sizeDelta = {220, 18}};
        MakePanel(std::string(kNames[i]) + "Back", canvas, back, {0, 0, 0, 0.5f})->raycastTarget = false;
        RectLayout fill = back;
        // Moving in by 2 and shrinking by 4 both ways leaves an even dark rim of 2 around the
        // fill.
        fill.anchoredPosition += Vector2{2.0f, -2.0f};
        fill.sizeDelta = {216, 14};
        Image* bar = MakePanel(std::string(kNames[i]) + "Bar", canvas, fill, colours[i]);
        bar->type = Image::Type::Filled;
        bar->raycastTarget = false;
        *bars[i] = bar;
    }
    return vitals;
}

Image* HiddenPicture(const std::string& name, GameObject& parent, const RectLayout& layout, Color color) {
    Image* image = MakePanel(name, parent, layout, color);
    image->raycastTarget = false;
    // Turns off only the image component; the object stays active unless the caller deactivates it
    // too.
    image->SetEnabled(false);
    return image;
}

GUISystem::DamageGUI* AddDamage(GameObject& canvas) {
    auto* damage = canvas.AddComponent<GUISystem::DamageGUI>();
    damage->m_BloodScreenFader.m_Image = HiddenPicture("BloodScreen", canvas, kFullScreen, {0.75f, 0.02f, 0.02f, 0});
    damage->m_BloodScreenFader.m_FadeInSpeed = 3.0f;
    damage->m_BloodScreenFader.m_FadeOutSpeed = 0.6f;
    damage->m_BloodScreenFader.m_FadeOutPause = 0.2f;
    Image* arrow = HiddenPicture("HitIndicator", canvas, At({0.5f, 0.5f}, {0, 0}, {56, 56}), {0.9f, 0.1f, 0.1f, 0});
    arrow->sprite = std::string(kHitArrowSprite) + "0";
    damage->m_IndicatorRT = arrow->GetComponent<RectTransform>();
    damage->m_IndicatorFader.m_Image = arrow;
    damage->m_IndicatorFader.m_FadeOutPause = 1.0f;
    // The prefix plus a step number must spell a name registered by RegisterHudSprites, as the "0"
    // above does.
    damage->m_IndicatorSpritePrefix = kHitArrowSprite;
    damage->m_IndicatorSpriteSteps = kArrowSteps;
    arrow->gameObject().SetActive(false);
    return damage;
}

GUISystem::ScreenFader* AddFader() {
    GameObject* canvas = MakeCanvas("FaderScreen", 100);
    auto* fader = canvas->AddComponent<GUISystem::ScreenFader>();
    fader->m_Image = HiddenPicture("Fader", *canvas, kFullScreen, {0, 0, 0, 0});
    return fader;
}

} // namespace

void RegisterHudSprites() {
    // The frame stands for the whole set: it is registered first, and once it is there the arrows
    // are not painted again.
    if (SpriteLibrary::Has(kHotbarFrameSprite)) return;
    SpriteLibrary::Register(kHotbarFrameSprite, std::make_shared<SpriteImage>(PaintFrame(64, 4)));
    for (int step = 0; step < kArrowSteps; ++step)
        SpriteLibrary::Register(kHitArrowSprite + std::to_string(step),
                                std::make_shared<SpriteImage>(PaintArrow(360.0f * step / kArrowSteps, 64)));
}

HudPanels BuildHudPanels(GameObject& canvas) {
    RegisterHudSprites();
    HudPanels panels;
    panels.vitals = AddVitals(canvas);
    panels.damage = AddDamage(canvas);
    panels.fader = AddFader();
    return panels;
}

} // namespace Emberwild::Content
