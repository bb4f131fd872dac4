// A master's frame with 20 burning furnaces against the same room's frame
// without them (the baseline, first), in an offline room so the calls are
// counted but not sent. The counter is what each station would send.
#include <benchmark/benchmark.h>

#include "content/items/ShippedItemDatabase.h"
#include "content/stations/StationTemplates.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/stations/SmeltingStation.h"

namespace {

using namespace Emberwild;

// Steps the loop and also turns frame counts into seconds, so the reported rates are per second of
// game time, not wall time.
constexpr double kFrame = 1.0 / 60.0;

// The loop is declared first because the two system references are initialised from its world, and
// it is destroyed last. The furnace pointers do not own their components.
struct Room {
    Engine::HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    std::vector<SmeltingStation*> furnaces;

    explicit Room(int count) {
        GameController::ItemDatabase = Content::LoadShippedItemDatabase();
        Content::RegisterStationTemplates(); // the registry is the world's
        network.client().SetOfflineMode(true);
        network.client().JoinOrCreateRoom("Bench", {});
        loop.StepSeconds(0.05, kFrame);
        for (int i = 0; i < count; ++i) {
            const auto info =
                network.client().Instantiate("Placement/Furnace", {2.0f * static_cast<float>(i), 0, 0}, {});
            // A failed Instantiate or an unknown view adds nothing, so the list holds only
            // stations that were found.
            if (NetworkObject* object = info ? network.Find(info->views.front()) : nullptr)
                furnaces.push_back(object->GetComponent<SmeltingStation>());
        }
        loop.StepSeconds(kFrame, kFrame);
        Refill();
    }
    // Fresh stacks (enough for 10 minutes of burning), so every timed frame burns.
    void Refill() {
        // Puts a new item in both slots instead of topping up the old one.
        for (SmeltingStation* furnace : furnaces) {
            Put(*furnace->FuelSlot, "Charcoal", 50);
            Put(*furnace->InputSlot, "Iron Ore", 30);
        }
    }
    // The name must be one the item database holds, since the item is built from whatever the
    // lookup left in data.
    static void Put(ItemHolder& holder, const char* name, int amount) {
        ItemDataPtr data;
        GameController::ItemDatabase->FindItemByName(name, data);
        holder.SetItem(std::make_shared<SavableItem>(data, amount));
    }
    // A running total since each furnace was made, so callers take a difference between two
    // readings.
    std::uint64_t Sent() const {
        std::uint64_t sent = 0;
        for (SmeltingStation* furnace : furnaces) sent += furnace->Sync().SentCalls();
        return sent;
    }
};

void Frames(benchmark::State& state, int furnaces) {
    Room room(furnaces);
    // Read after the room is built, so calls counted during setup are left out of the rate.
    const std::uint64_t before = room.Sent();
    std::int64_t frames = 0;
    // 18,000 frames at 60 a second are 300 seconds, half of what a fresh stack lasts, so the fires
    // are fed well before they run out.
    constexpr std::int64_t kRefillFrames = 60 * 300; // every 5 minutes of game time
    for (auto _ : state) {
        room.loop.world().RunFrame(kFrame);
        if (++frames % kRefillFrames == 0) {
            state.PauseTiming();
            room.Refill();
            state.ResumeTiming();
        }
    }
    // For example, 3,600 frames are 60 seconds, and 1,200 calls from 20 furnaces in that time give
    // 1 call per second per station.
    const double seconds = static_cast<double>(frames) * kFrame;
    if (furnaces > 0 && seconds > 0)
        state.counters["rpc_per_s_per_station"] =
            static_cast<double>(room.Sent() - before) / seconds / static_cast<double>(furnaces);
    // Read once after the last frame: a value below the number of furnaces means that some had
    // gone out and the timing is not of a fully burning room.
    int burning = 0;
    for (SmeltingStation* furnace : room.furnaces) burning += furnace->IsBurning.Get() ? 1 : 0;
    state.counters["burning"] = burning;
}

void BM_MasterFrame_Empty(benchmark::State& state) { Frames(state, 0); }
BENCHMARK(BM_MasterFrame_Empty);

void BM_MasterFrame_20BurningFurnaces(benchmark::State& state) { Frames(state, 20); }
BENCHMARK(BM_MasterFrame_20BurningFurnaces);

} // namespace
