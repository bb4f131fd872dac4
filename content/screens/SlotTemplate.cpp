/*
 * Assembles the slot object by hand: a background, then the icon, stack text and wear bar as
 * children. The Slot component receives direct references to these parts, so a renamed child still
 * works but a part left unassigned is not connected here. Everything is built as a template, meant
 * to be copied rather than shown.
 */
#include "content/screens/SlotTemplate.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/items/gui/Slot.h"

namespace Emberwild::Content {

namespace {

Engine::RectTransform* Rect(Engine::GameObject& object, Engine::RectLayout layout) {
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->layout = layout;
    return rect;
}

// Stretched over the parent, inset by `inset` pixels on every side.
Engine::RectLayout Inset(float inset) {
    // With stretched anchors the size delta is added to the parent's size, so it is negative: an
    // inset of 6 in a 64 pixel slot gives 64 - 12 = 52 pixels, centred by the pivot.
    return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {-2 * inset, -2 * inset}};
}

Engine::Image* Picture(Engine::GameObject& object, Engine::Color color) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    // Keeps the picture from catching the pointer in place of the slot behind it.
    image->raycastTarget = false;
    return image;
}

Engine::Gradient WearGradient() {
    Engine::Gradient gradient;
    // Colour keys run from red at 0 through yellow at 0.5 to green at 1. The second list holds
    // alpha, opaque throughout.
    gradient.SetKeys({{{0.85f, 0.2f, 0.15f}, 0.0f}, {{0.95f, 0.8f, 0.2f}, 0.5f}, {{0.3f, 0.8f, 0.3f}, 1.0f}},
                     {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return gradient;
}

} // namespace

Engine::GameObject* SlotTemplate::Create(Engine::Vector2 size) {
    Engine::GameObject* root = Engine::GameObject::CreateTemplate("Slot");
    // Anchored to the parent's top left corner, with the pivot in the middle, so a position given
    // to the slot is that of its centre.
    Rect(*root, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = size});
    auto* background = root->AddComponent<Engine::Image>();
    background->color = {0.12f, 0.12f, 0.12f, 0.8f};
    auto* slot = root->AddComponent<GUISystem::Slot>();
    slot->targetGraphic = background;

    Engine::GameObject* icon = Engine::GameObject::CreateTemplate("Icon", &root->transform());
    Rect(*icon, Inset(6));
    slot->m_ItemIcon = Picture(*icon, Engine::Color::White());

    Engine::GameObject* stack = Engine::GameObject::CreateTemplate("Stack", &root->transform());
    Rect(*stack, Inset(4));
    auto* text = stack->AddComponent<Engine::Text>();
    text->raycastTarget = false;
    text->fontSize = 14;
    text->alignment = Engine::TextAnchor::LowerRight;
    slot->m_StackDisplayer = text;

    Engine::GameObject* wear = Engine::GameObject::CreateTemplate("Durability", &root->transform());
    // Stretches across the bottom edge, 12 pixels narrower than the slot, 5 high and 4 above the
    // edge. In a 64 pixel slot that is 52 wide, in line with the icon.
    Rect(*wear, {.anchorMin = {0, 0},
                 .anchorMax = {1, 0},
                 .pivot = {0.5f, 0},
                 .anchoredPosition = {0, 4},
                 .sizeDelta = {-12, 5}});
    Picture(*wear, {0, 0, 0, 0.6f});
    Engine::GameObject* bar = Engine::GameObject::CreateTemplate("Bar", &wear->transform());
    Rect(*bar, Inset(0));
    Engine::Image* fill = Picture(*bar, Engine::Color::Green());
    // Filled mode shows a fraction of the picture from a fill amount, so the bar's rectangle can
    // keep the full width of its background.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::FillMethod::Horizontal;
    slot->m_DurabilityBar.m_Background = wear;
    slot->m_DurabilityBar.m_Bar = fill;
    slot->m_DurabilityBar.m_ColorGradient = WearGradient();
    return root;
}

} // namespace Emberwild::Content
