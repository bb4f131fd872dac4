/*
 * Builds the item inspector's panel to the left of the inventory window. BuildInspectorPanel
 * creates a manually opened window, fills it with text lines, an icon, a wear bar and three
 * buttons, and stores each widget in the matching field of the ItemInspector, which does the rest
 * at run time. The helpers place things in pixels for a panel of kSize, so a change of that size
 * has to be checked against their offsets.
 */
#include "content/screens/InspectorPanel.h"

#include "content/screens/WindowAnimator.h"
#include "content/sounds/GameSounds.h"
#include "content/ui/Widgets.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/gui/ItemInspector.h"
#include "game/items/gui/Window.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kSize{250, 286};

// The three colour keys run from red at 0 through yellow in the middle to green at 1; both alpha
// keys are 1, so the bar stays opaque at any wear.
Gradient WearGradient() {
    Gradient gradient;
    gradient.SetKeys({{{0.85f, 0.2f, 0.15f}, 0.0f}, {{0.95f, 0.8f, 0.2f}, 0.5f}, {{0.3f, 0.8f, 0.3f}, 1.0f}},
                     {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return gradient;
}

// Stretches across the content's width less 24, with 12 free on either side. `top` is negative
// because it counts down from the upper edge: the name line at -12 with font size 20 is 26 high
// and ends at -38, above the icon at -44.
Text* Line(const char* name, GameObject& content, float top, float fontSize) {
    Text* text = MakeLabel(name, content,
                           {.anchorMin = {0, 1},
                            .anchorMax = {1, 1},
                            .pivot = {0, 1},
                            .anchoredPosition = {12, top},
                            .sizeDelta = {-24, fontSize + 6}},
                           "", fontSize, false);
    return text;
}

// The bar starts at 96, which is 12 past the icon's right edge at 84, and its width of 250 - 108 =
// 142 ends it 12 short of the panel's edge.
void AddWearBar(GUISystem::ItemInspector& inspector, GameObject& content) {
    Image* back = MakePanel("Durability", content,
                            {.anchorMin = {0, 1},
                             .anchorMax = {1, 1},
                             .pivot = {0, 1},
                             .anchoredPosition = {96, -62},
                             .sizeDelta = {-108, 8}},
                            {0, 0, 0, 0.6f});
    back->raycastTarget = false;
    Image* bar = MakePanel("Bar", back->gameObject(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                           Color::Green());
    bar->type = Image::Type::Filled;
    bar->raycastTarget = false;
    // The bar is a child of this background, so switching the background off hides both.
    inspector.m_DurabilityBar.m_Background = &back->gameObject();
    inspector.m_DurabilityBar.m_Bar = bar;
    inspector.m_DurabilityBar.m_ColorGradient = WearGradient();
}

void AddButtons(GUISystem::ItemInspector& inspector, GameObject& content) {
    const Color colour{0.18f, 0.22f, 0.16f, 0.92f};
    // `x` is the button's centre. The three cover 10 to 82, 89 to 161 and 168 to 240, so there are
    // gaps of 7 between them and margins of 10 at the sides.
    auto button = [&](const char* name, const char* caption, float x) {
        return MakeButton(name, content, At({0, 0}, {x, 32}, {72, 44}), caption, colour);
    };
    inspector.m_DropButton = button("DropButton", "Drop", 46);
    inspector.m_ConsumeButton = button("ConsumeButton", "Use", 125);
    inspector.m_DismantleButton = button("DismantleButton", "Break", 204);
}

} // namespace

// For a window 400 wide the centre is at -(400 + 250) / 2 - 10 = -335. The panel's right edge is
// then at -210, 10 pixels left of the window's edge at -200.
GUISystem::ItemInspector* BuildInspectorPanel(GameObject& root, Vector2 windowSize) {
    GameObject* panel =
        MakeWidget("Item Inspector", root, At({0.5f, 0.5f}, {-(windowSize.x + kSize.x) * 0.5f - 10, 0}, kSize));
    auto* window = panel->AddComponent<GUISystem::Window>();
    window->m_CanvasGroup = panel->AddComponent<CanvasGroup>();
    window->m_Animator = panel->AddComponent<Animator>(WindowAnimator::Controller());
    window->m_OpenTrigger = GUISystem::OpenTrigger::Manual;

    GameObject& content = MakePanel("Content", *panel, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                                    {0.05f, 0.05f, 0.05f, 0.85f})
                              ->gameObject();
    // Added to the panel itself, not the content: the inventory screen takes the RectTransform of
    // this component's object as its selection blocker.
    auto* inspector = panel->AddComponent<GUISystem::ItemInspector>();
    inspector->m_Window = window;
    inspector->m_ItemName = Line("ItemName", content, -12, 20);
    Image* icon = MakePanel("Icon", content,
                            {.anchorMin = {0, 1},
                             .anchorMax = {0, 1},
                             .pivot = {0, 1},
                             .anchoredPosition = {12, -44},
                             .sizeDelta = {72, 72}},
                            Color::White());
    icon->raycastTarget = false;
    inspector->m_Icon = icon;
    AddWearBar(*inspector, content);
    inspector->m_Magazine = Line("Magazine", content, -84, 14);
    inspector->m_MainDescription = Line("MainDescription", content, -126, 13);
    inspector->m_SecondaryDescription = Line("SecondaryDescription", content, -150, 13);
    AddButtons(*inspector, content);
    inspector->m_ItemDropAudio.m_Sounds = {Sounds::ItemDropClip()};
    inspector->m_DismantleAudio.m_Sounds = Sounds::DismantleClips();
    return inspector;
}

} // namespace Emberwild::Content
