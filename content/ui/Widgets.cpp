/*
 * Creates interface objects in the scene and wires their components together, so a caller gets
 * back a control that needs little more than its listeners. The builders stack: panels and labels
 * start from MakeWidget, and the button, input field and drop-down each put a panel at the root
 * with labels beneath it. Labels ignore raycasts, which leaves taps to that root panel. At,
 * TopLeft and Fill turn plain pixel positions into the anchors and offsets the builders take.
 */
#include "content/ui/Widgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "content/ui/DropdownOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace Emberwild::Content {

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
}

GameObject* MakeWidget(const std::string& name, GameObject& parent, const RectLayout& layout) {
    GameObject* object = GameObject::Create(name, &parent.transform());
    object->AddComponent<RectTransform>()->layout = layout;
    return object;
}

Image* MakePanel(const std::string& name, GameObject& parent, const RectLayout& layout, Color color) {
    Image* image = MakeWidget(name, parent, layout)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* MakeLabel(const std::string& name, GameObject& parent, const RectLayout& layout, const std::string& text,
                float fontSize, bool centred) {
    Text* label = MakeWidget(name, parent, layout)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->raycastTarget = false;
    // When false, the alignment stays at the Text default and the caller sets its own, as
    // MakeInputField does.
    if (centred) label->alignment = TextAnchor::MiddleCenter;
    return label;
}

Button* MakeButton(const std::string& name, GameObject& parent, const RectLayout& layout, const std::string& caption,
                   Color color) {
    Image* back = MakePanel(name, parent, layout, color);
    Button* button = back->gameObject().AddComponent<Button>();
    button->targetGraphic = back;
    // The tint replaces the graphic's colour, so every state keeps the button's own hue.
    auto shade = [color](float f) {
        // Scales the three colour channels, capped at 1, and leaves alpha alone. The default
        // colour (0.18, 0.22, 0.16, 0.92) at 1.35 gives about (0.24, 0.30, 0.22, 0.92).
        return Color{std::min(1.0f, color.r * f), std::min(1.0f, color.g * f), std::min(1.0f, color.b * f), color.a};
    };
    button->colors.normal = color;
    button->colors.highlighted = shade(1.35f);
    button->colors.selected = shade(1.35f);
    button->colors.pressed = shade(0.7f);
    // Disabled keeps the hue and halves the opacity, so an alpha of 0.92 becomes 0.46.
    button->colors.disabled = Color{color.r, color.g, color.b, color.a * 0.5f};
    RectLayout fill{.anchorMin = {0, 0},
                    .anchorMax = {1, 1},
                    .pivot = {0.5f, 0.5f},
                    .anchoredPosition = {0, 0},
                    .sizeDelta = {0, 0}};
    MakeLabel(name + "Label", back->gameObject(), fill, caption, 22.0f);
    return button;
}

InputField* MakeInputField(const std::string& name, GameObject& parent, const RectLayout& layout,
                           const std::string& hint, ContentType type) {
    Image* back = MakePanel(name, parent, layout, {0.05f, 0.06f, 0.05f, 0.95f});
    InputField* field = back->gameObject().AddComponent<InputField>();
    field->targetGraphic = back;
    field->contentType = type;
    field->colors.normal = {0.05f, 0.06f, 0.05f, 0.95f};
    field->colors.highlighted = {0.10f, 0.12f, 0.10f, 0.95f};
    field->colors.selected = {0.12f, 0.15f, 0.12f, 0.95f};
    // The rectangle stretches with the field and is 16 pixels narrower, 8 on each side: a
    // 300-pixel field leaves 284 for text.
    RectLayout inset{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {-16, 0}};
    Text* text = MakeLabel(name + "Text", back->gameObject(), inset, "", 20.0f, false);
    text->alignment = TextAnchor::MiddleLeft;
    text->richText = false; // what the player typed, shown as typed
    field->textComponent = text;
    // Shares the rectangle, size and alignment of the typed text, so the hint sits exactly where
    // typing will appear.
    Text* hintText = MakeLabel(name + "Hint", back->gameObject(), inset, hint, 20.0f, false);
    hintText->alignment = TextAnchor::MiddleLeft;
    hintText->color = {0.55f, 0.58f, 0.55f, 1.0f};
    field->emptyHint = hintText;
    return field;
}

ScrollRect* MakeScrollList(const std::string& name, GameObject& parent, const RectLayout& layout, float spacing) {
    GameObject* view = MakeWidget(name, parent, layout);
    view->AddComponent<Image>()->color = {0, 0, 0, 0.25f};
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The content begins at the top-left corner with the size given for the view; fitContent below
    // then lets the layout group resize it to its children.
    GameObject* items = MakeWidget("Content", *view, TopLeft({0, 0}, layout.sizeDelta));
    auto* stack = items->AddComponent<LayoutGroup>();
    stack->settings.vertical = true;
    stack->settings.spacing = spacing;
    stack->settings.padding = {10, 10, 10, 10};
    stack->fitContent = true;
    // MakeWidget has already added the RectTransform, so this lookup finds it.
    scroll->content = items->GetComponent<RectTransform>();
    return scroll;
}

Dropdown* MakeDropdown(const std::string& name, GameObject& parent, const RectLayout& layout,
                       const std::vector<std::string>& options) {
    constexpr Color kBack{0.05f, 0.06f, 0.05f, 0.95f};
    Image* back = MakePanel(name, parent, layout, kBack);
    auto* dropdown = back->gameObject().AddComponent<Dropdown>();
    dropdown->targetGraphic = back;
    dropdown->colors.normal = kBack;
    dropdown->colors.highlighted = {0.10f, 0.12f, 0.10f, 0.95f};
    dropdown->captionText = MakeLabel(name + "Caption", back->gameObject(), Fill(), "", 20.0f);
    MakeLabel(name + "Arrow", back->gameObject(),
              {.anchorMin = {1, 0}, .anchorMax = {1, 1}, .pivot = {1, 0.5f}, .sizeDelta = {36, 0}}, "\u25BE", 20.0f);
    // The height and width of the rows come straight from sizeDelta, so `layout` needs a fixed
    // size as made by At or TopLeft. A stretched layout such as Fill() has a sizeDelta of 0 and
    // would give rows without height.
    const float rowHeight = layout.sizeDelta.y;
    // Anchored to the bottom edge with its pivot at the top, the list hangs directly below the
    // drop-down at the same width. Three options at a row height of 40 make it 120 pixels high.
    GameObject* list = MakeWidget(name + "Options", back->gameObject(),
                                  {.anchorMin = {0, 0},
                                   .anchorMax = {1, 0},
                                   .pivot = {0.5f, 1},
                                   .sizeDelta = {0, rowHeight * static_cast<float>(options.size())}});
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Copied into the listener, which runs long after the loop has ended.
        const int index = static_cast<int>(i);
        // Row i starts i row heights down: with 40-pixel rows the third option (i = 2) begins at
        // 80.
        MakeButton(name + "Option (" + options[i] + ")", *list,
                   TopLeft({0, rowHeight * static_cast<float>(i)}, {layout.sizeDelta.x, rowHeight}), options[i],
                   {0.14f, 0.17f, 0.14f, 0.98f})
            ->onClick.AddListener(dropdown, [dropdown, index] { dropdown->SetValue(index); });
    }
    list->SetActive(false);
    // Sits on the drop-down's object, not on the list, because the list is inactive while closed
    // and something active has to show it again.
    auto* shown = back->gameObject().AddComponent<DropdownOptions>();
    shown->dropdown = dropdown;
    shown->list = list;
    // Same order as the buttons above, so the index a button passes to SetValue names the option
    // it displays.
    dropdown->AddOptions(options);
    return dropdown;
}

// Both anchors are the same point, so sizeDelta is the actual size and the position is measured to
// the centre.
RectLayout At(Vector2 anchor, Vector2 position, Vector2 size) {
    return RectLayout{.anchorMin = anchor,
                      .anchorMax = anchor,
                      .pivot = {0.5f, 0.5f},
                      .anchoredPosition = position,
                      .sizeDelta = size};
}

// Interface y grows upwards, so the downward distance is negated: {10, 20} becomes an anchored
// position of {10, -20}.
RectLayout TopLeft(Vector2 position, Vector2 size) {
    return {.anchorMin = {0, 1},
            .anchorMax = {0, 1},
            .pivot = {0, 1},
            .anchoredPosition = {position.x, -position.y},
            .sizeDelta = size};
}

// With the anchors at opposite corners sizeDelta is added to the parent's size, so an inset of 8
// gives -16, or 8 pixels off each side.
RectLayout Fill(float inset) {
    return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {-2 * inset, -2 * inset}};
}

} // namespace Emberwild::Content
