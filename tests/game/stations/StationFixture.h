/*
 * Gives station tests their world and a few helpers to act on it. The constructor joins the room
 * before it registers the templates, and a test then calls Spawn, which instantiates one and runs
 * its first frame. From there Put changes slots directly, Forge delivers a call as if another
 * player had sent it, and Seconds lets the result develop.
 */
#pragma once
// A headless world in an offline one-player room with the shipped item
// database, an inventory controller without screens and the stations
// network-instantiated, so their views exist and calls can be forged
// against them, stepped in fixed frames.
#include <gtest/gtest.h>

#include "content/items/ShippedItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/stations/Anvil.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"

namespace Emberwild::StationsTest {

class StationFixture : public ::testing::Test {
protected:
    StationFixture() {
        // A fixed seed makes random results repeat from run to run.
        Engine::Random::InitState(1);
        // Set before the inventory is created, which receives the same database in its settings.
        GameController::ItemDatabase = Content::LoadShippedItemDatabase();
        inventory =
            Engine::GameObject::Create("Inventory")
                ->AddComponent<InventoryController>(InventorySettings{.Database = GameController::ItemDatabase});
        // Offline mode comes before the join, so the room is local and no server is needed.
        client().SetOfflineMode(true);
        client().JoinOrCreateRoom("Stations", {});
        Seconds(0.05);
        Engine::Templates::Register("Test/Station", [] {
            Engine::GameObject* object = Engine::GameObject::Create("Station");
            object->AddComponent<SmeltingStation>();
            return object;
        });
        Engine::Templates::Register("Test/Anvil", [] {
            Engine::GameObject* object = Engine::GameObject::Create("Anvil");
            object->AddComponent<Anvil>();
            return object;
        });
    }
    ~StationFixture() override {
        Engine::Templates::Unregister("Test/Station");
        Engine::Templates::Unregister("Test/Anvil");
        GameController::ItemDatabase = nullptr;
    }

    // Simulated time in steps of 1/60 second: Seconds(1) runs 60 frames.
    void Seconds(double s) { loop.StepSeconds(s, 1.0 / 60.0); }
    Net::NetworkClient& client() { return network.client(); }

    // Returns null after a recorded failure, as ASSERT cannot be used in a function that returns a
    // value; callers check the pointer.
    template <class T> T* Spawn(const std::string& path) {
        const auto info = client().Instantiate(path, {0, 0, 0}, {});
        EXPECT_TRUE(info.has_value());
        NetworkObject* object = info ? network.Find(info->views.front()) : nullptr;
        T* component = object ? object->GetComponent<T>() : nullptr;
        Seconds(1.0 / 60.0); // first run: the slots exist
        return component;
    }
    // Runs the handler directly on the view with a sender of the test's choice, so nothing passes
    // through the network.
    template <class T> void Forge(T& station, const std::string& method, Net::Values args, Net::ActorNumber sender) {
        Net::NetworkView* view = station.Sync().View();
        ASSERT_NE(view, nullptr);
        view->InvokeRpc(method, args, Net::RpcInfo{sender, view->Id()});
    }
    void Put(ItemHolder& holder, const std::string& name, int amount) {
        ItemDataPtr data;
        ASSERT_TRUE(GameController::ItemDatabase->FindItemByName(name, data)) << name;
        holder.SetItem(std::make_shared<SavableItem>(data, amount));
    }
    // Gives -1 for an unknown name, which is also the id the tests send to empty a slot.
    int Id(const std::string& name) {
        ItemDataPtr data;
        return GameController::ItemDatabase->FindItemByName(name, data) ? data->Id() : -1;
    }
    // An empty slot gives -1, so a comparison fails instead of reading a missing item.
    static float PropertyOf(const ItemHolder& holder, const std::string& property) {
        return holder.HasItem() ? holder.CurrentItem()->GetPropertyValue(property)->Float().Current() : -1;
    }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    // Initialized from loop, so it has to stay declared after it.
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    InventoryController* inventory = nullptr;
};

} // namespace Emberwild::StationsTest
