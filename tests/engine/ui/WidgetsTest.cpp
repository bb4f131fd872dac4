/*
 * Runs whole widgets through the event system, the layout code and the canvas, mostly with
 * simulated taps and drags. A typical test builds a small widget tree, feeds it input, and then
 * reads back the widget's value, its visuals and the notifications its listeners collected.
 * Coordinates have y pointing up, so the top of a rectangle is its yMax and lists grow towards
 * smaller y.
 */
#include "WidgetFixture.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The fixture adds nothing and serves to give these tests their own suite name.
class WidgetsTest : public WidgetTest {};

} // namespace

TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileSelectedAndReportsHowTheEditEnded) {
    GameObject* fieldObject = Widget("Chat", 100, 100, 300, 40);
    auto* field = fieldObject->AddComponent<InputField>();
    GameObject* label = Widget("Text", 0, 0, 300, 40, fieldObject);
    field->textComponent = label->AddComponent<Text>();
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener(&changes, [&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener(&ends, [&](const std::string& t) { ends.push_back(t); });

    input.TypeText("ignored");
    // Text typed without focus has to be dropped, not kept for the field that is selected later.
    Frame();
    EXPECT_EQ(field->text(), "");
    // The label covers the whole field, and the tap must still give the field the focus.
    Tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    input.TypeText("hello world");
    Frame();
    // Eleven characters arrive and the limit of 5 keeps the first five.
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(label->GetComponent<Text>()->text, "hello");
    // Backspace and Return come in the same frame: the text shrinks to "hell" first, and then the
    // edit ends with that value.
    input.TypeText("\b\n");
    Frame();
    EXPECT_EQ(ends, std::vector<std::string>{"hell"});
    EXPECT_TRUE(field->submitted());
    EXPECT_FALSE(field->isFocused());
    // Changes are reported once per batch of input, not once per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"hello", "hell"}));

    field->ActivateInputField();
    events->SetSelectedGameObject(nullptr); // focus lost: ends without a submit
    // The end is reported inside the call that clears the selection, with no frame in between, and
    // the earlier submit must not carry over.
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(field->submitted());
    field->contentType = ContentType::Integer;
    // Text set from code passes through the same content filter as typed text.
    field->SetText("12ab3");
    EXPECT_EQ(field->text(), "123");
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    GameObject* t = Widget("Toggle", 100, 100, 40, 40);
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = Widget("Check", 0, 0, 40, 40, t)->GetComponent<Image>();
    std::vector<bool> values;
    toggle->onValueChanged.AddListener(&values, [&](bool v) { values.push_back(v); });
    // The starting state is set silently so that values holds only what the taps cause.
    toggle->SetIsOnWithoutNotify(false);
    Tap({110, 110});
    Tap({110, 110});
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    // The second tap switched the toggle off, so its check mark is hidden.
    EXPECT_FALSE(toggle->graphic->enabled());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndClampsItsValue) {
    GameObject* s = Widget("Volume", 100, 100, 200, 20);
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // The fill has no size of its own, since the slider stretches it through its anchors.
    GameObject* fill = Widget("Fill", 0, 0, 0, 0, s);
    slider->fillRect = fill->GetComponent<RectTransform>();
    // The track runs from x = 100 to 300, so 150 is (150-100)/200 = 0.25 of the range 0 to 10.
    Press({150, 110});                      // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 3.0f); // 2.5 rounds to a whole number
    // The pointer leaves the track while held; the drag goes on and the value stops at the
    // maximum.
    MoveTo({400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Release({400, 110});
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 1.0f);
    slider->SetValue(-5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // Comparisons with NaN are false, so a plain clamp could let it through. The value is already
    // 0 here, so ignoring the call and falling back to the minimum both pass.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetsTest, ScrollViewMapsNormalisedPositionsClampsDragsAndStops) {
    GameObject* view = Widget("Servers", 100, 100, 200, 200);
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = Widget("Content", 0, 0, 200, 600, view); // 400 px hidden
    auto* rt = content->GetComponent<RectTransform>();
    scroll->content = rt;
    // Position 1 shows the top of the content and 0 the bottom. The view spans y = 100 to 300.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(rt->rect().yMax(), 300.0f); // top edges aligned
    scroll->SetVerticalNormalizedPosition(0.25f);
    // The content's bottom edge is at 100 - 0.25 * 400 = 0.
    EXPECT_FLOAT_EQ(rt->rect().y, 0.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);

    Press({200, 200});
    MoveTo({200, 260});
    MoveTo({200, 900}); // far past the end: the content stops at its bottom edge
    // The drag asks for 700 px, but the content's bottom edge may not rise above the view's bottom
    // edge at 100.
    EXPECT_FLOAT_EQ(rt->rect().y, 100.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    Release({200, 900});
    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity(), Vector2{});
    // Rows scrolled out of the view are neither drawn unclipped nor clickable.
    GameObject* row = Widget("Row", 0, 550, 200, 50, content); // the top row, now above the view
    EXPECT_GE(row->GetComponent<RectTransform>()->rect().y, 300.0f);
    // The row spans y = 650 to 700, so the point is inside its rectangle; only the mask's limit at
    // y = 300 makes the raycast miss.
    EXPECT_EQ(events->Raycast({150, 660}), nullptr);
    auto items = canvas->BuildDrawList();
    ASSERT_FALSE(items.empty());
    // The clip is the mask's own rectangle, so anything outside the view is cut off when drawn.
    EXPECT_EQ(items.back().clip, (Rect{100, 100, 200, 200}));
}

TEST_F(WidgetsTest, ScrollInertiaCarriesOnAfterReleaseAndSlowsDown) {
    GameObject* view = Widget("View", 100, 100, 200, 200);
    auto* scroll = view->AddComponent<ScrollRect>();
    // The content starts with its top at 300, level with the view's top, and has 800 px of travel.
    // The drag uses about 120 of them, so the clamp at the end cannot stop the glide.
    GameObject* content = Widget("Content", 0, -800, 200, 1000, view);
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    Press({200, 200});
    // Six frames of 20 px each give the scroll a steady upward speed to carry on with.
    for (int y = 220; y <= 320; y += 20) MoveTo({200, static_cast<float>(y)});
    // Releasing at the last drag point adds no movement of its own.
    Release({200, 320});
    float released = content->GetComponent<RectTransform>()->anchoredPosition().y;
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0.0f);
    Frame();
    Frame();
    EXPECT_GT(content->GetComponent<RectTransform>()->anchoredPosition().y, released);
    EXPECT_LT(scroll->velocity().y, speed);
}

TEST_F(WidgetsTest, DropdownChoosesAmongItsOptions) {
    GameObject* d = Widget("Category", 100, 100, 200, 30);
    auto* dropdown = d->AddComponent<Dropdown>();
    dropdown->captionText = Widget("Caption", 0, 0, 200, 30, d)->AddComponent<Text>();
    EXPECT_EQ(dropdown->selectedText(), "");
    // Options are added before the listener, so picked records only the later choice.
    dropdown->AddOptions({"general", "bug", "idea"});
    std::vector<int> picked;
    dropdown->onValueChanged.AddListener(&picked, [&](int v) { picked.push_back(v); });
    Tap({150, 110});
    EXPECT_TRUE(dropdown->isExpanded());
    // The index is clamped to the last option, 2. Setting it also closes the list, updates the
    // caption and notifies with the clamped index, not with 7.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->captionText->text, "idea");
    EXPECT_EQ(picked, std::vector<int>{2});
}

TEST_F(WidgetsTest, LayoutGroupPlacesActiveChildrenAndFitsItsContent) {
    GameObject* list = Widget("List", 100, 100, 300, 50);
    auto* group = list->AddComponent<LayoutGroup>();
    // Expected height is 40 + 10 + 40 = 90. The top stays at 150, so A starts at 110 and B at 60.
    group->settings = {.vertical = true, .spacing = 10};
    group->fitContent = true;
    GameObject* a = Widget("A", 0, 0, 100, 40, list);
    GameObject* hidden = Widget("Hidden", 0, 0, 100, 40, list);
    GameObject* b = Widget("B", 0, 0, 120, 40, list);
    // An inactive child takes neither room nor spacing; counting it would make the list 140 high.
    hidden->SetActive(false);
    // Rebuild applies the layout at once, so no frame is needed before reading the rectangles.
    group->Rebuild();
    Rect listRect = list->GetComponent<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(listRect.height, 90.0f);
    EXPECT_FLOAT_EQ(listRect.yMax(), 150.0f); // grew downwards from its top
    EXPECT_EQ(a->GetComponent<RectTransform>()->rect(), (Rect{100, 110, 100, 40}));
    EXPECT_EQ(b->GetComponent<RectTransform>()->rect(), (Rect{100, 60, 120, 40}));
}

TEST_F(WidgetsTest, DrawListCarriesGroupAlphaFillAndColourRunsInDrawOrder) {
    GameObject* panel = Widget("Panel", 0, 0, 400, 300);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* bar = Widget("Health", 10, 10, 200, 20, panel);
    auto* image = bar->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);
    image->sprite = "bar";
    GameObject* label = Widget("Notice", 10, 50, 200, 20, panel);
    // The label's image would otherwise add a fourth item to the list.
    label->GetComponent<Image>()->SetEnabled(false);
    auto* text = label->AddComponent<Text>();
    text->text = "<color=red>Hot</color> stuff";
    auto items = canvas->BuildDrawList();
    ASSERT_EQ(items.size(), 3u); // panel, bar, text (the label's image is off)
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_TRUE(items[1].filled);
    // A quarter of the bar's 200 px is drawn.
    EXPECT_FLOAT_EQ(items[1].fill.rect.width, 50.0f);
    EXPECT_EQ(items[1].sprite, "bar");
    ASSERT_EQ(items[2].runs.size(), 2u);
    // The group's alpha also multiplies colours that come from markup, so red keeps its hue and
    // becomes half transparent.
    EXPECT_EQ(items[2].runs[0].color, Color(1, 0, 0, 0.5f));
    // Fill amounts above 1 are clamped.
    image->SetFillAmount(4.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(WidgetsTest, GridLayoutFillsRowsAndGrowsToHoldThem) {
    GameObject* grid = Widget("Inventory", 100, 400, 110, 50);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    // Two cells and one gap need 50 + 10 + 50 = 110 px, exactly the width, so an exact fit must
    // count as fitting.
    layout->settings = {.cellSize = {50, 50}, .spacing = {10, 10}}; // two columns fit in 110 px
    layout->fitContent = true;
    std::vector<GameObject*> slots;
    for (int i = 0; i < 3; ++i) slots.push_back(Widget("Slot", 0, 0, 10, 10, grid));
    layout->Rebuild();
    // Three slots make two rows, 110 px high. The top edge stays at 450, which puts the bottom at
    // 340.
    EXPECT_EQ(grid->GetComponent<RectTransform>()->rect(), (Rect{100, 340, 110, 110}));
    // Cells take the size from the settings and ignore the slots' own 10 x 10.
    EXPECT_EQ(slots[0]->GetComponent<RectTransform>()->rect(), (Rect{100, 400, 50, 50}));
    EXPECT_EQ(slots[1]->GetComponent<RectTransform>()->rect(), (Rect{160, 400, 50, 50}));
    EXPECT_EQ(slots[2]->GetComponent<RectTransform>()->rect(), (Rect{100, 340, 50, 50}));
}
