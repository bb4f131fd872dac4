// Costs of crafting, each read against the first one run in the same process:
//   BM_InventoryOpenFrame       a frame with the inventory open (the baseline)
//   BM_CraftingOpenEightRunning a frame with the crafting screen open and eight orders running
//   BM_WriteThreeTexts / BM_ReadThreeTexts  the player save's three item texts of a full inventory
//   BM_GenerateRecipes          one recipe list of the shipped database (paid once per map load)
#include <benchmark/benchmark.h>

#include "content/items/ShippedItemDatabase.h"
#include "content/screens/CraftingScreen.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace Emberwild;

// The stage each benchmark here builds for itself: a headless loop, the inventory and crafting
// screens and the controller that works on them. The loop is declared first because input is taken
// from its world while the members are being initialised.
struct Scene {
    Engine::HeadlessLoop loop;
    Engine::Input& input = loop.world().AddSystem<Engine::InputSystem>().input();
    Content::InventoryScreen screen;
    Content::CraftingScreen crafting;
    InventoryController* inventory = nullptr;

    Scene() {
        Engine::Log::SetEcho(false);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        // The crafting screen and the controller are both made from this screen, so it has to be
        // built first.
        screen = Content::InventoryScreen::Build({.Database = Content::LoadShippedItemDatabase()});
        crafting = Content::CraftingScreen::Build(screen);
        inventory = Content::InventoryScreen::CreateController(screen);
        loop.Step();
    }
    void Fill(const char* item) {
        int added = 0;
        inventory->AddItemToCollection(item, 24 * 20, "Inventory", added);
    }
};

void BM_InventoryOpenFrame(benchmark::State& state) {
    Scene scene;
    scene.Fill("Fibre");
    scene.inventory->SetState.Try(InventoryState::Normal);
    // One untimed frame after the state change, so the first timed step is not also the first with
    // the inventory open.
    scene.loop.Step();
    for (auto _ : state) scene.loop.Step();
}
BENCHMARK(BM_InventoryOpenFrame);

void BM_CraftingOpenEightRunning(benchmark::State& state) {
    Scene scene;
    scene.Fill("Fibre");
    ItemDataPtr rope;
    scene.inventory->Database()->FindItemByName("Rope", rope);
    // The 480 units from Fill, shared among eight orders, come to 60 each, the same amount put
    // back below with each new order.
    for (int i = 0; i < 8; ++i) scene.inventory->CraftItem.Try(CraftData{rope, 20});
    scene.crafting.Gui->Show();
    scene.loop.Step();
    for (auto _ : state) {
        scene.loop.Step();
        // An order that finished is placed again, so eight run in every timed frame.
        if (scene.crafting.Queue->Elements().size() < 8) {
            state.PauseTiming();
            int added = 0;
            scene.inventory->AddItemToCollection("Fibre", 60, "Inventory", added);
            scene.inventory->CraftItem.Try(CraftData{rope, 20});
            state.ResumeTiming();
        }
    }
    // Shows how many orders were queued after the last frame, so a run that lost its load can be
    // told from a fast one.
    state.counters["orders"] = static_cast<double>(scene.crafting.Queue->Elements().size());
}
BENCHMARK(BM_CraftingOpenEightRunning);

void BM_WriteThreeTexts(benchmark::State& state) {
    Scene scene;
    scene.Fill("Stone");
    // Nothing in the loop changes the inventory, so each round writes the same contents.
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.inventory->GetItemDataText());
        benchmark::DoNotOptimize(scene.inventory->GetHotbarDataText());
        benchmark::DoNotOptimize(scene.inventory->GetEquipDataText());
    }
}
BENCHMARK(BM_WriteThreeTexts);

void BM_ReadThreeTexts(benchmark::State& state) {
    Scene scene;
    scene.Fill("Stone");
    // Fill reaches only the "Inventory" collection, so the equipment is set from a text of its
    // own.
    scene.inventory->SetEquipFromText("36,-1,-1,-1,|1,-1,-1,-1,|150,-1,-1,-1,");
    // Taken once before the loop, in the form the writer produces, so the timed part only reads.
    const std::string items = scene.inventory->GetItemDataText(), hotbar = scene.inventory->GetHotbarDataText(),
                      equipment = scene.inventory->GetEquipDataText();
    for (auto _ : state) {
        scene.inventory->SetItemsFromText(items, "Inventory");
        scene.inventory->SetItemsFromText(hotbar, "Hotbar");
        scene.inventory->SetEquipFromText(equipment);
    }
}
BENCHMARK(BM_ReadThreeTexts);

void BM_GenerateRecipes(benchmark::State& state) {
    Scene scene;
    const GUISystem::CraftingList& shipped = *scene.crafting.List;
    for (auto _ : state) {
        // Only GenerateRecipes is timed; making the list and clearing it away are not.
        state.PauseTiming();
        Engine::GameObject* object = Engine::GameObject::Create("List");
        auto* list = object->AddComponent<GUISystem::CraftingList>();
        // The new list borrows its template and database from the scene, and both are set before
        // it generates.
        list->m_RecipeTemplate = shipped.m_RecipeTemplate;
        list->m_Database = scene.inventory->Database();
        state.ResumeTiming();
        list->GenerateRecipes();
        state.PauseTiming();
        // The slots' objects are destroyed along with the list's own, or each round would leave
        // its recipes in the scene for the next.
        for (const auto& slot : list->Slots()) Engine::Object::Destroy(&slot->gameObject());
        Engine::Object::Destroy(object);
        scene.loop.Step();
        // The timer must be running again when the next round pauses it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateRecipes);

} // namespace
