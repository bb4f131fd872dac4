#include "content/map/ForestHud.h"

#include <string_view>

#include "content/map/HudPanels.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "game/crafting/CraftingGUI.h"
#include "game/player/OnScreenButton.h"
#include "game/player/PlayerInputHandler.h"
#include "game/player/TouchControls.h"
#include "game/world/gui/CrosshairManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

GUISystem::CrosshairManager* AddCrosshair(GameObject& canvas) {
    GUISystem::CrosshairManager* crosshair = canvas.AddComponent<GUISystem::CrosshairManager>();
    Image* dot = MakePanel("Crosshair", canvas, At({0.5f, 0.5f}, {0, 0}, {6, 6}), {1, 1, 1, 0.9f});
    dot->raycastTarget = false;
    crosshair->m_DefaultCrosshair.m_Image = dot;
    crosshair->m_DefaultCrosshair.m_Size = {6, 6};
    Text* prompt = MakeLabel("GrabMessage", canvas, At({0.5f, 0.5f}, {0, -40}, {500, 30}), "", 20.0f);
    crosshair->m_GrabMessageRoot = &prompt->gameObject();
    crosshair->m_GrabMessageText = prompt;
    prompt->gameObject().SetActive(false);
    Text* open = MakeLabel("OpenMessage", canvas, At({0.5f, 0.5f}, {0, 40}, {200, 30}), "Open", 20.0f);
    crosshair->m_OpenMessage = &open->gameObject();
    open->gameObject().SetActive(false);
    return crosshair;
}

Button* AddButton(GameObject& group, PlayerInputHandler& input, const char* name, Vector2 at) {
    Button* button = MakeButton(name, group, At({1, 0}, at, {104, 60}), name, {0.1f, 0.1f, 0.1f, 0.45f});
    OnScreenButton* control = button->gameObject().AddComponent<OnScreenButton>();
    control->action = name;
    control->handler = &input;
    return button;
}

// The building controls take the buttons' corner while a piece is chosen, in
// place of the controls the building screen hides (on a desktop too: they
// are what there is to click besides the keys).
void AddBuildButtons(GameObject& canvas, PlayerInputHandler& input, ForestHud& hud) {
    constexpr RectLayout kFullScreen{
        .anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}};
    hud.buildButtons = MakeWidget("BuildButtons", canvas, kFullScreen);
    static constexpr const char* kBuild[] = {"Place", "Rotate", "ExitBuild"};
    for (int i = 0; i < 3; ++i)
        AddButton(*hud.buildButtons, input, kBuild[i], {-64.0f, 120.0f + 70.0f * static_cast<float>(i)});
    hud.buildButtons->SetActive(false);
}

void OpenCrafting() {
    if (GUISystem::CraftingGUI* crafting = GUISystem::CraftingGUI::Instance()) crafting->Show();
}

void AddControls(GameObject& canvas, PlayerInputHandler& input, ForestHud& hud) {
    constexpr RectLayout kFullScreen{
        .anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}};
    // The look area lies under everything else, over the whole screen.
    GameObject* look = MakeWidget("LookArea", canvas, kFullScreen);
    Image* lookSurface = look->AddComponent<Image>();
    lookSurface->color = {0, 0, 0, 0};
    look->AddComponent<TouchArea>();
    // Screens that cover the game hide every control at once; the joystick
    // and the buttons below show on touch screens only (see TouchControls).
    GameObject& shown = *MakeWidget("ControlButtons", canvas, kFullScreen);
    hud.controls = &shown;
    GameObject& controls = *MakeWidget("TouchControls", shown, kFullScreen);
    canvas.AddComponent<TouchControls>()->controls = &controls;
    Image* pad = MakePanel("Joystick", controls, At({0, 0}, {130, 180}, {180, 180}), {1, 1, 1, 0.12f});
    pad->gameObject().AddComponent<Joystick>()->radius = 90.0f;
    static constexpr const char* kButtons[] = {"Jump", "Run",      "Crouch",    "Attack",
                                               "Aim",  "Interact", "Inventory", "Build"};
    // Two columns in the bottom-right corner, above the hotbar: narrow enough
    // to leave the joystick free on a phone held upright, wide enough for
    // "Inventory". The joystick also sits above the hotbar's row.
    for (int i = 0; i < 8; ++i) {
        const float x = -64.0f - 112.0f * static_cast<float>(i % 2), y = 120.0f + 70.0f * static_cast<float>(i / 2);
        Button* button = AddButton(controls, input, kButtons[i], {x, y});
        if (std::string_view(kButtons[i]) == "Aim") hud.aimButton = &button->gameObject();
    }
    hud.craftButton = MakeButton("Craft", shown, At({1, 0}, {-64, 400}, {104, 60}), "Craft", {0.1f, 0.1f, 0.1f, 0.45f});
    hud.craftButton->onClick.AddPersistentListener(hud.craftButton, &OpenCrafting);
}

} // namespace

ForestHud BuildForestHud() {
    GameObject* systems = GameObject::Create("EventSystem");
    systems->AddComponent<EventSystem>();
    GameObject* canvas = MakeCanvas("GameScreen");
    ForestHud hud;
    hud.canvas = canvas;
    GameObject* controls = GameObject::Create("PlayerInput");
    hud.input = controls->AddComponent<PlayerInputHandler>();
    DesktopControls* keys = controls->AddComponent<DesktopControls>();
    keys->handler = hud.input;
    AddControls(*canvas, *hud.input, hud);
    keys->craftButton = hud.craftButton;
    hud.panels = BuildHudPanels(*canvas);
    AddBuildButtons(*canvas, *hud.input, hud);
    hud.crosshair = AddCrosshair(*canvas);
    return hud;
}

} // namespace Emberwild::Content
