/*
 * Builds the loot, furnace, campfire and anvil windows under one root. StationWindow makes the
 * shared frame and its opening rule, and Grid, ProgressBar and the widget helpers fill it. The
 * station component on the window's object is then given references to those parts. The window has
 * to exist before its grids, because each container keeps a pointer to it. A separate pair of
 * components animates the flame of the smelting windows.
 */
#include "content/screens/StationScreens.h"

#include <cmath>

#include "content/screens/WindowAnimator.h"
#include "content/ui/Widgets.h"
#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/gui/ItemContainer.h"
#include "game/items/gui/Window.h"
#include "game/stations/gui/AnvilGUI.h"
#include "game/stations/gui/FlamesIcon.h"
#include "game/stations/gui/LootContainerOpener.h"
#include "game/stations/gui/SmeltingStationGUI.h"

namespace Emberwild::Content {
namespace {

using GUISystem::ItemContainer;

// The flame icon's animator: "Loop" moves it between a resting and a flickering state.
std::shared_ptr<const Engine::AnimatorController> FlamesController() {
    // Built on the first call and shared by both smelting windows; the pointer is to const, so
    // users of the controller can't alter it for each other.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Flames";
        c->parameters.push_back({.name = "Loop", .type = Engine::AnimatorParameterType::Bool});
        Engine::AnimatorLayerDef layer{.name = "Base", .defaultState = "Idle"};
        layer.states = {{.name = "Idle", .length = 1.0f}, {.name = "Flicker", .length = 0.6f, .loop = true}};
        // The two transitions test the same flag in opposite ways, so the state follows "Loop" in
        // both directions.
        layer.transitions = {
            {.from = "Idle", .to = "Flicker", .conditions = {{"Loop", Engine::AnimatorConditionMode::If}}},
            {.from = "Flicker", .to = "Idle", .conditions = {{"Loop", Engine::AnimatorConditionMode::IfNot}}}};
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

// Draws the animator's state: a dim ember at rest, a flickering flame while it loops.
class FlameFlicker : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Image> image;

    void Update() override {
        if (!animator || !image) return;
        const bool burning = animator->GetCurrentStateInfo().IsName("Flicker");
        // Turns one pass of the state into a full circle (two pi). The whole-number factors below
        // make the waves end where they began, so the loop has no visible jump: three brightness
        // pulses and two height pulses per 0.6 second pass.
        const float t = animator->GetCurrentStateInfo().normalizedTime * 6.2832f;
        // Burning brightness swings between 0.7 and 1.0; at rest it stays at 0.35.
        const float flicker = burning ? 0.85f + 0.15f * std::sin(t * 3) : 0.35f;
        image->color = {1.0f * flicker, 0.55f * flicker, 0.1f, burning ? 1.0f : 0.6f};
        // Only the height changes: 0.8 to 1.0 while burning, 0.7 at rest.
        image->transform().SetLocalScale({1, burning ? 0.9f + 0.1f * std::sin(t * 2) : 0.7f, 1});
    }
};

// What the grids of all the windows have in common: the slot to copy and its edge length in
// pixels.
struct Kit {
    Engine::Ref<Engine::GameObject> slotTemplate;
    float slot;
};

// A window on the right of the inventory that opens with `state`.
Engine::GameObject* StationWindow(Engine::Transform& root, const std::string& name, InventoryState state,
                                  Engine::Vector2 size, GUISystem::Window*& window) {
    Engine::GameObject* object = Engine::GameObject::Create(name, &root);
    // Adding half the width keeps the left edge at 275 pixels right of the centre whatever the
    // size. A 300 pixel window is centred at 425 and ends at 575, inside the 640 available on a
    // 1280 pixel canvas.
    object->AddComponent<Engine::RectTransform>()->layout = At({0.5f, 0.5f}, {275 + size.x / 2, 40}, size);
    window = object->AddComponent<GUISystem::Window>();
    window->m_CanvasGroup = object->AddComponent<Engine::CanvasGroup>();
    window->m_Animator = object->AddComponent<Engine::Animator>(WindowAnimator::Controller());
    // The trigger kind and the state belong together: the window is tied to the single inventory
    // state passed in.
    window->m_OpenTrigger = GUISystem::OpenTrigger::SpecificState;
    window->m_StateTrigger = state;
    MakePanel("Background", *object, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
              {0.05f, 0.05f, 0.05f, 0.85f});
    return object;
}

ItemContainer* Grid(const Kit& kit, const std::string& name, Engine::GameObject& parent, Engine::Vector2 position,
                    int columns, int rows, GUISystem::Window* window) {
    const float spacing = 6;
    // Gaps lie between slots only, hence one fewer than the slots. Four columns and two rows of 64
    // pixel slots take 274 by 134 pixels. Both counts must be at least 1.
    const Engine::Vector2 size{columns * kit.slot + (columns - 1) * spacing, rows * kit.slot + (rows - 1) * spacing};
    Engine::GameObject* object = MakeWidget(name, parent, At({0.5f, 0.5f}, position, size));
    auto* grid = object->AddComponent<Engine::GridLayoutGroup>();
    grid->settings.cellSize = {kit.slot, kit.slot};
    grid->settings.spacing = {spacing, spacing};
    grid->settings.constraint = Engine::GridLayoutSettings::Constraint::FixedColumnCount;
    // Fixes where rows break. The number of slots is not set here, so the rows argument only
    // reserves space.
    grid->settings.constraintCount = columns;
    // The container gets the same name as its object. Callers prefix it with the station, as in
    // "FurnaceInput" and "CampfireInput", to keep the two smelting windows' grids apart.
    auto* container = object->AddComponent<ItemContainer>(name);
    container->m_SlotTemplate = kit.slotTemplate;
    container->m_Window = window;
    return container;
}

Engine::Image* ProgressBar(Engine::GameObject& parent, Engine::Vector2 position) {
    // Two panels share one rectangle: the dark one stays whole and shows where the orange one is
    // not yet filled. Only the orange one is returned, starting empty.
    MakePanel("Progress Back", parent, At({0.5f, 0.5f}, position, {240, 12}), {0.15f, 0.15f, 0.15f, 1});
    Engine::Image* bar = MakePanel("Progress", parent, At({0.5f, 0.5f}, position, {240, 12}), {0.95f, 0.6f, 0.15f, 1});
    bar->type = Engine::Image::Type::Filled;
    bar->SetFillAmount(0);
    return bar;
}

void LootWindow(Engine::Transform& root, const Kit& kit) {
    GUISystem::Window* window = nullptr;
    Engine::GameObject* object = StationWindow(root, "Loot Window", InventoryState::Loot, {300, 200}, window);
    MakeLabel("Title", *object, At({0.5f, 1}, {0, -18}, {280, 24}), "Box", 18);
    auto* opener = object->AddComponent<GUISystem::LootContainerOpener>();
    // The tightest fit of these windows: four slots and three gaps must stay within 300 pixels, so
    // a slot size above 70 makes this grid wider than its window.
    opener->m_ItemContainer = Grid(kit, "Loot", *object, {0, -14}, 4, 2, window);
}

void SmeltingWindow(Engine::Transform& root, const Kit& kit, SmeltingStationType type) {
    // This word becomes the title and the prefix of the window and grid names. Any type other than
    // Campfire is treated as a furnace, here and in the state chosen below.
    const std::string kind = type == SmeltingStationType::Campfire ? "Campfire" : "Furnace";
    GUISystem::Window* window = nullptr;
    Engine::GameObject* object = StationWindow(
        root, kind + " Window",
        type == SmeltingStationType::Campfire ? InventoryState::Campfire : InventoryState::Furnace, {300, 380}, window);
    MakeLabel("Title", *object, At({0.5f, 1}, {0, -18}, {280, 24}), kind, 18);
    auto* gui = object->AddComponent<GUISystem::SmeltingStationGUI>();
    gui->m_Type = type;
    MakeLabel("Input Label", *object, At({0.5f, 0.5f}, {-20, 120}, {80, 20}), "Input", 14);
    // The input and fuel slots are centred 75 pixels apart (120 and 45), so slots taller than that
    // would overlap.
    gui->m_Input = Grid(kit, kind + "Input", *object, {-90, 120}, 1, 1, window);
    MakeLabel("Fuel Label", *object, At({0.5f, 0.5f}, {-20, 45}, {80, 20}), "Fuel", 14);
    gui->m_Fuel = Grid(kit, kind + "Fuel", *object, {-90, 45}, 1, 1, window);
    gui->m_ProgressBar = ProgressBar(*object, {0, -5});
    gui->m_LootContainer = Grid(kit, kind + "Output", *object, {0, -100}, 3, 2, window);
    Engine::Image* flame = MakePanel("Flames", *object, At({0.5f, 0.5f}, {70, 82}, {40, 56}), {1, 0.55f, 0.1f, 1});
    auto* icon = flame->gameObject().AddComponent<GUISystem::FlamesIcon>();
    icon->m_SmeltingStationGUI = gui;
    // The animator must be stored before the flicker copies it below. Both components then refer
    // to the same one, so the drawing follows the state that the icon's animator is in.
    icon->m_Animator = flame->gameObject().AddComponent<Engine::Animator>(FlamesController());
    auto* flicker = flame->gameObject().AddComponent<FlameFlicker>();
    flicker->animator = icon->m_Animator;
    flicker->image = flame;
}

void AnvilWindow(Engine::Transform& root, const Kit& kit) {
    GUISystem::Window* window = nullptr;
    Engine::GameObject* object = StationWindow(root, "Anvil Window", InventoryState::Anvil, {300, 380}, window);
    MakeLabel("Title", *object, At({0.5f, 1}, {0, -18}, {280, 24}), "Anvil", 18);
    auto* gui = object->AddComponent<GUISystem::AnvilGUI>();
    gui->m_InputContainer = Grid(kit, "AnvilInput", *object, {-70, 110}, 1, 1, window);
    gui->m_ResultContainer = Grid(kit, "AnvilResult", *object, {70, 110}, 1, 1, window);
    MakeLabel("Arrow", *object, At({0.5f, 0.5f}, {0, 110}, {60, 30}), "->", 22);
    gui->m_ProgressBar = ProgressBar(*object, {0, 60});
    // Starts empty, and the reference is handed to the anvil component; the title and arrow are
    // fixed text, so theirs are not kept.
    gui->m_RequiredItemsText = MakeLabel("Bill", *object, At({0.5f, 0.5f}, {0, -30}, {260, 130}), "", 16);
    // Anchored to the bottom edge rather than the centre, so it keeps its distance from the bottom
    // if the window height changes.
    gui->m_RepairButton = MakeButton("RepairButton", *object, At({0.5f, 0}, {0, 35}, {140, 40}), "Repair");
}

} // namespace

void BuildStationWindows(Engine::Transform& root, const Engine::Ref<Engine::GameObject>& slotTemplate, float slotSize) {
    // Lives only during this call; the grids copy the template reference out of it into their
    // containers.
    const Kit kit{slotTemplate, slotSize};
    LootWindow(root, kit);
    SmeltingWindow(root, kit, SmeltingStationType::Furnace);
    SmeltingWindow(root, kit, SmeltingStationType::Campfire);
    AnvilWindow(root, kit);
}

} // namespace Emberwild::Content
