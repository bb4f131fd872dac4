// Two game worlds in one process, each with its own client of the real
// emberwild-server, share a furnace: the master's burning and slots reach a
// late joiner, a joiner's slot change reaches the master, and a raw client's
// forged calls change nothing anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "ServerProcess.h"
#include "TestClient.h"
#include "content/items/ShippedItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkService.h"
#include "game/stations/SmeltingStation.h"

namespace Emberwild::StationsTest {
namespace {

// The server runs on this machine and the caller passes its port. The one-second connect timeout
// stays well below Pump's default of five seconds.
Net::ClientSettings SettingsFor(std::uint16_t port) {
    Net::ClientSettings s;
    s.server = {"127.0.0.1", port};
    s.applicationId = NetTest::kAppId;
    s.connectTimeoutMs = 1000;
    return s;
}

// Runs jobs inside its world's frame, where lookups and creation see that world.
class Probe : public Engine::Component {
public:
    std::vector<std::function<void()>> jobs;
    void Update() override {
        // The list is moved out before it runs, so a job may queue another without disturbing the
        // loop; the new one waits for the next frame. A moved-from vector has unspecified content,
        // hence the clear.
        auto now = std::move(jobs);
        jobs.clear();
        for (auto& job : now) job();
    }
};

// One device: a world, its network service and its furnace once it exists.
struct Device {
    // Declared before network, whose initializer adds the service to this loop's world.
    Engine::HeadlessLoop loop;
    NetworkService& network;
    Probe* probe = nullptr;

    Device(std::uint16_t port, const std::string& nickname)
        : network(loop.world().AddSystem<NetworkService>(SettingsFor(port))) {
        Engine::Templates::Register("Test/Furnace", [] {
            Engine::GameObject* object = Engine::GameObject::Create("Furnace");
            object->AddComponent<SmeltingStation>();
            return object;
        });
        probe = Engine::GameObject::Create("Probe")->AddComponent<Probe>();
        Net::NetworkClient& c = network.client();
        c.SetNickname(nickname);
        // The nickname serves as user name and as the input of the token, so the two have to come
        // from the same string.
        c.SetAuthValues(
            {Net::AuthType::Custom, nickname, {{"username", nickname}, {"token", NetTest::TokenFor(nickname)}}});
    }
    // Runs `job` in the next frame of this world.
    void Run(std::function<void()> job) {
        // The job has run by the time Run returns, which lets callers capture locals by reference
        // and read them on the next line. Run steps the loop itself, so it is called from outside
        // a frame.
        probe->jobs.push_back(std::move(job));
        loop.Step(1);
    }
    // Gives null until the furnace exists and has its slots, so callers poll it through Pump. Each
    // call advances this world by one frame.
    SmeltingStation* Furnace() {
        SmeltingStation* found = nullptr;
        Run([&found] { found = Engine::GameObject::FindObjectOfType<SmeltingStation>(); });
        return found && found->FuelSlot ? found : nullptr;
    }
};

class RoomSync : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running()) << "emberwild-server did not start";
        // Both worlds share this one static database, so an item id means the same on either side.
        GameController::ItemDatabase = Content::LoadShippedItemDatabase();
    }
    void TearDown() override { GameController::ItemDatabase = nullptr; }

    // Steps each listed device and raw client in turn until done() holds or the wall-clock limit
    // passes, then asks one last time. The short sleep leaves the server process time to answer. A
    // device missing from the list gets no frames here and cannot make progress.
    bool Pump(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (Device* d : devices) d->loop.Step(1);
            for (NetTest::TestClient* c : raw) c->client.DispatchFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The device must already be in devices, or Pump would not step it. Joining waits until the
    // connection is ready, and the fixed room name brings the callers together.
    bool Enter(Device& d) {
        d.network.client().ConnectUsingSettings();
        if (!Pump([&] { return d.network.client().IsConnectedAndReady(); })) return false;
        d.network.client().JoinOrCreateRoom("furnace", Net::RoomOptions{});
        return Pump([&] { return d.network.client().InRoom(); });
    }
    static void Put(ItemHolder& holder, const char* name, int amount) {
        ItemDataPtr data;
        GameController::ItemDatabase->FindItemByName(name, data);
        holder.SetItem(std::make_shared<SavableItem>(data, amount));
    }
    // Encodes the slots as they are sent, so comparing two stations compares just the replicated
    // part. Burn and fuel times are not in it and may differ while the fire runs.
    static std::vector<SlotWire> Wire(const SmeltingStation& s) {
        std::vector<SlotWire> slots;
        for (const auto& slot : s.Sync().Slots()) slots.push_back(ContainerSync::Encode(*slot));
        return slots;
    }

    Engine::LogCapture log;
    NetTest::ServerProcess server;
    // Plain pointers to objects that live in the test body; the server, being a member, outlives
    // them.
    std::vector<Device*> devices;
    std::vector<NetTest::TestClient*> raw;
};

TEST_F(RoomSync, ALateJoinerSeesTheSlotsLockAndFireAndForgedCallsChangeNothing) {
    Device master(server.Port(), "master");
    devices = {&master};
    ASSERT_TRUE(Enter(master));
    SmeltingStation* a = nullptr;
    master.Run([&] {
        const auto info = master.network.client().Instantiate("Test/Furnace", {0, 0, 0}, {});
        // A failure here leaves only the lambda. The test itself stops at the Pump below, when no
        // furnace appears.
        ASSERT_TRUE(info.has_value());
    });
    ASSERT_TRUE(Pump([&] { return (a = master.Furnace()) != nullptr; }));
    master.Run([&] {
        Put(*a->FuelSlot, "Charcoal", 3);
        Put(*a->InputSlot, "Iron Ore", 4);
        a->Sync().SetLocalLock(true);
    });
    ASSERT_TRUE(a->IsBurning.Get());

    // Created only after the slots, lock and fire are set, so the joiner cannot have seen the live
    // calls and depends on the owner's answer.
    Device joiner(server.Port(), "joiner");
    devices = {&master, &joiner};
    ASSERT_TRUE(Enter(joiner));
    SmeltingStation* b = nullptr;
    ASSERT_TRUE(Pump([&] {
        b = joiner.Furnace();
        return b && b->IsBurning.Get() && b->Used() && b->InputSlot->HasItem();
    })) << "the owner's answer brings slots, lock and fire";
    EXPECT_EQ(Wire(*a), Wire(*b));
    ASSERT_TRUE(Pump([&] { return b->Progress.Get() > 0; })) << "progress follows from the next tick";

    // A joiner's own change reaches the master, and is not sent back.
    joiner.Run([&] { Put(*b->LootSlots[0], "Stone", 5); });
    ASSERT_TRUE(Pump([&] { return a->LootSlots[0]->HasItem(); }));
    EXPECT_EQ(Wire(*a), Wire(*b));
    // Fuel and input make two. An echo of the joiner's stone would make three.
    EXPECT_EQ(a->Sync().SentSlotChanges(), 2u) << "only the master's own two puts";

    // A raw client sends what only the master or the lock holder may send.
    NetTest::TestClient forger(server.Port(), "forger");
    raw = {&forger};
    forger.client.ConnectUsingSettings();
    ASSERT_TRUE(Pump([&] { return forger.connected; }));
    forger.client.JoinOrCreateRoom("furnace", Net::RoomOptions{});
    // The forger learns the furnace's view id from the spawn it receives, so it has to wait for
    // that before sending.
    ASSERT_TRUE(Pump([&] { return forger.client.InRoom() && !forger.spawned.empty(); }));
    const Net::ViewId view = forger.spawned.front().views.front();
    // Loot slots are numbered from 0, so the fuel slot's index equals their count.
    const int fuelSlot = a->m_LootContainerSize;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five calls but four method names: the two SetItemRPC calls share one warning, as warnings
    // are limited per sender, call and second. That gives four on the master and, with the lock
    // release accepted, three on the joiner.
    for (auto& [method, args] :
         std::vector<std::pair<std::string, Net::Values>>{{"BurnRPC", {false}},
                                                          {"ProgressRPC", {nan}},
                                                          {"UsedRPC", {false}},
                                                          {"SetItemRPC", {fuelSlot, 0, 999, -1.0f}},
                                                          {"SetItemRPC", {fuelSlot + 5, -1, -1, -1.0f}}})
        forger.client.Rpc(view, method, Net::RpcTarget::Others, args);
    // Taken before either world has stepped since the calls went out, so it shows the slots
    // untouched by them.
    const auto before = Wire(*a);
    // A condition that stays false makes Pump run the full half second, giving the calls time to
    // arrive.
    Pump([] { return false; }, 0.5);
    for (SmeltingStation* s : {a, b}) {
        EXPECT_TRUE(s->IsBurning.Get());
        EXPECT_EQ(s->FuelSlot->CurrentItem()->CurrentInStack(), 3);
    }
    EXPECT_TRUE(a->Used()) << "the master knows who holds the lock";
    EXPECT_EQ(Wire(*a), before);
    EXPECT_EQ(Wire(*b), before);
    // The joiner learnt the lock from the owner's answer, which names no holder,
    // so it takes any player's release: three refusals there, four on the master.
    EXPECT_EQ(log.Count(Base::LogLevel::Warning, "refused"), 7);
    // The forger and the joiner are destroyed before the master, so their pointers leave the lists
    // first.
    raw.clear();
    devices = {&master};
}

} // namespace
} // namespace Emberwild::StationsTest
