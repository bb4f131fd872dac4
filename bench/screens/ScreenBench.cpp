// Costs of the inventory screen: a frame of the open screen with the mouse
// resting (the baseline), a frame in which a dragged picture follows the
// mouse, a whole drag that stacks one slot onto another and comes back, and
// painting the icon of one item (paid once per item at startup).
#include <benchmark/benchmark.h>

#include "content/items/ShippedItemDatabase.h"
#include "content/screens/InventoryScreen.h"
#include "content/screens/ItemIconPainter.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/items/gui/ItemContainer.h"

namespace {

using namespace Emberwild;

// Members are initialised in declaration order, so the loop exists before the input system is
// added to its world, and `input` refers to a system that lives in that world. Destruction runs in
// reverse, so `screen` goes before the loop.
struct Scene {
    Engine::HeadlessLoop loop;
    Engine::Input& input = loop.world().AddSystem<Engine::InputSystem>().input();
    Content::InventoryScreen screen;
    InventoryController* inventory = nullptr;

    Scene() {
        Engine::Log::SetEcho(false);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        screen = Content::InventoryScreen::Build({.Database = Content::LoadShippedItemDatabase()});
        inventory = Content::InventoryScreen::CreateController(screen);
        loop.Step();
        inventory->SetState.Try(InventoryState::Normal);
        int added = 0;
        inventory->AddItemToCollection("Wood", 20, "Inventory", added);
        inventory->AddItemToCollection("Stone", 20, "Inventory", added);
        loop.Step();
    }
    // The rectangle is read at each call, so the point follows the current layout. `slot` is used
    // as an index without a check here and must exist in the grid.
    Engine::Vector2 Center(int slot) {
        auto* grid = screen.Controller->GetContainer("Inventory");
        return grid->Slots()[static_cast<std::size_t>(slot)]->GetComponent<Engine::RectTransform>()->rect().center();
    }
    // The position is set before the step, so the frame that runs sees it.
    void MouseAt(Engine::Vector2 at) {
        input.SetPointerPosition(at);
        loop.Step();
    }
};

void BM_OpenScreenIdleFrame(benchmark::State& state) {
    Scene scene;
    scene.MouseAt(scene.Center(3));
    for (auto _ : state) scene.loop.Step();
}
BENCHMARK(BM_OpenScreenIdleFrame);

void BM_FrameWhileDragging(benchmark::State& state) {
    Scene scene;
    Engine::Vector2 from = scene.Center(0);
    scene.MouseAt(from);
    scene.input.PressPointer(0);
    // The press and this 30-unit move fall into the same step, before timing starts, so the timed
    // frames begin with the drag under way.
    scene.MouseAt(from + Engine::Vector2{30, 0});
    float dx = 0;
    // `dx` runs 3, 6, ... 201, then falls back to 0 because 201 exceeds 200. The pointer therefore
    // changes place in each timed frame.
    for (auto _ : state) scene.MouseAt(from + Engine::Vector2{30 + (dx = dx > 200 ? 0 : dx + 3), 40});
}
BENCHMARK(BM_FrameWhileDragging);

void BM_DragStackAndBack(benchmark::State& state) {
    Scene scene;
    auto drag = [&](int from, int to) {
        scene.MouseAt(scene.Center(from));
        scene.input.PressPointer(0);
        scene.MouseAt(scene.Center(from) + Engine::Vector2{20, 0});
        scene.MouseAt(scene.Center(to));
        scene.input.ReleasePointer(0);
        scene.loop.Step();
    };
    // One iteration is two drags of four steps each, so the reported time covers eight frames. The
    // way back restores the start for the next iteration.
    for (auto _ : state) {
        drag(0, 5);
        drag(5, 0);
    }
}
BENCHMARK(BM_DragStackAndBack);

void BM_PaintOneIcon(benchmark::State& state) {
    // Loading stays outside the timed loop. `item` refers into the database, which must live as
    // long as the loop and have an item in its first category.
    auto database = Content::LoadShippedItemDatabase();
    const ItemData& item = *database->Categories().front().Items().front();
    for (auto _ : state) benchmark::DoNotOptimize(Content::ItemIconPainter::Paint(item));
}
BENCHMARK(BM_PaintOneIcon);

} // namespace
