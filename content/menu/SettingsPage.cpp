/*
 * Builds the hidden settings page from three slider rows and ties them to one SettingsManager. The
 * manager sits on an object of its own beside the page and receives each row's slider and value
 * label. Opening refreshes the values and then swaps the menu for the page; going back closes the
 * page through the manager and swaps them again.
 */
#include "content/menu/SettingsPage.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/gui/SettingsManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// Carries a row's two widgets to the manager's fields; the pointers do not own them.
struct Row {
    Slider* slider;
    Text* label;
};

// A track with a fill growing from the left and a handle at the value; whole steps from `min` to `max`.
Row MakeSliderRow(GameObject& page, const char* name, const char* caption, float y, float min, float max) {
    // Caption, track and value share one height and sit side by side. The track, 380 wide around
    // 40, runs from -150 to 230, and the value box, 120 wide around 300, starts at 240.
    MakeLabel(std::string(name) + "Caption", page, At(kCentre, {-300, y}, {240, 40}), caption, 22.0f, false);
    Image* track = MakePanel(name, page, At(kCentre, {40, y}, {380, 18}), {0.20f, 0.22f, 0.20f, 1.0f});
    // Starts with no width at the track's left edge; the slider gets its rectangle below to
    // stretch it.
    Image* fill =
        MakePanel(std::string(name) + "Fill", track->gameObject(),
                  {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {0, 0}}, {1.0f, 0.70f, 0.28f, 1.0f});
    Image* handle =
        MakePanel(std::string(name) + "Handle", track->gameObject(),
                  {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .sizeDelta = {22, 34}}, {0.92f, 0.90f, 0.82f, 1.0f});
    Slider* slider = track->gameObject().AddComponent<Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    // The value moves in steps of one, so a range of 0 to 4 gives five positions.
    slider->wholeNumbers = true;
    slider->targetGraphic = track;
    slider->fillRect = fill->gameObject().GetComponent<RectTransform>();
    slider->handleRect = handle->gameObject().GetComponent<RectTransform>();
    // Empty until the manager writes the current value into it.
    Text* label = MakeLabel(std::string(name) + "Value", page, At(kCentre, {300, y}, {120, 40}), "", 22.0f);
    return {slider, label};
}

} // namespace

GameObject* BuildSettingsPage(GameObject& canvas, GameObject& menuPage) {
    Image* panel = MakePanel("SettingsPage", canvas, At(kCentre, {0, 0}, {800, 420}), {0.08f, 0.09f, 0.08f, 1.0f});
    GameObject& page = panel->gameObject();
    MakeLabel("SettingsTitle", page, At({0.5f, 1.0f}, {0, -44}, {600, 50}), "Settings", 36.0f);
    const Row sens = MakeSliderRow(page, "SensitivitySlider", "Look sensitivity", 90, 1, 50);
    const Row dd = MakeSliderRow(page, "DrawDistanceSlider", "Draw distance", 10, 2, 20);
    const Row tq = MakeSliderRow(page, "TextureQualitySlider", "Texture quality", -70, 0, 4);

    GameObject* always = MakeWidget("Settings Manager", canvas, At(kCentre, {0, 0}, {0, 0}));
    auto* manager = always->AddComponent<GUISystem::SettingsManager>();
    manager->sensSlider = sens.slider;
    manager->ddSlider = dd.slider;
    manager->tqSlider = tq.slider;
    manager->sensText = sens.label;
    manager->ddText = dd.label;
    manager->tqText = tq.label;

    Button* back = MakeButton("SettingsBack", page, At({0.5f, 0.0f}, {0, 50}, {220, 56}), "Back");
    // The page objects are captured by reference, which binds to the objects themselves, so the
    // handlers remain valid while both pages exist.
    back->onClick.AddListener(manager, [manager, &page, &menuPage] {
        manager->ClosePage();
        page.SetActive(false);
        menuPage.SetActive(true);
    });
    Button* open = MakeButton("Settings", menuPage, At(kCentre, {0, -170}, {300, 64}), "Settings");
    open->onClick.AddListener(manager, [manager, &page, &menuPage] {
        // The values are refreshed while the page is still hidden, so it appears with current
        // numbers.
        manager->UpdateValues();
        menuPage.SetActive(false);
        page.SetActive(true);
    });
    page.SetActive(false);
    return &page;
}

} // namespace Emberwild::Content
