// The room screens' cost: the server list drawing and filtering 1,000 rooms
// against 10, and a map frame with 7 other players moving (bodies, worn
// pieces, name labels) against the same frame alone. Ratios, same process.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/emberwild/GameSetup.h"
#include "bench/game/MapRoad.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/gui/LobbyManager.h"

namespace {

using namespace Engine;
using Emberwild::LobbyManager;

std::vector<Net::RoomInfo> Rooms(int count) {
    std::vector<Net::RoomInfo> rooms;
    for (int i = 0; i < count; ++i) {
        Net::RoomInfo room{"Room " + std::to_string(100 + i), static_cast<std::uint8_t>(1 + i % 7), 8, i % 3 == 0, {}};
        if (room.isPrivate) room.lobbyProperties["PW"] = Net::Value(true);
        rooms.push_back(std::move(room));
    }
    return rooms;
}

LobbyManager* OpenServerList(HeadlessLoop& loop) {
    Log::SetEcho(false);
    Emberwild::Driver::SetUpGame(loop.world(), true);
    loop.world().LoadSceneNow(2);
    loop.Step(1);
    return GameObject::FindObjectOfType<LobbyManager>();
}

// A fresh list drawn, and the frame that lays it out and frees the old rows.
void BM_LobbyDrawRooms(benchmark::State& state) {
    HeadlessLoop loop;
    LobbyManager* lobby = OpenServerList(loop);
    const std::vector<Net::RoomInfo> rooms = Rooms(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lobby->roomListReceived = false;
        lobby->OnRoomListUpdate(rooms);
        loop.Step(1);
    }
}
BENCHMARK(BM_LobbyDrawRooms)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Typing into the search field: each key filters the whole stored list.
void BM_LobbyFilterRooms(benchmark::State& state) {
    HeadlessLoop loop;
    LobbyManager* lobby = OpenServerList(loop);
    lobby->OnRoomListUpdate(Rooms(static_cast<int>(state.range(0))));
    int key = 0;
    for (auto _ : state) {
        lobby->SearchFilter(key++ % 2 ? "room 1" : "ROOM 10");
        loop.Step(1);
    }
}
BENCHMARK(BM_LobbyFilterRooms)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The play-alone road into the map, then `range(0)` other players' copies
// that move every frame as their streams would move them.
void BM_MapFrameWithRemotePlayers(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) {
        state.SkipWithError("no player spawned");
        return;
    }
    const Vector3 origin = Emberwild::GameController::LocalPlayer->transform().position();
    std::vector<Emberwild::PlayerManager*> remotes;
    for (int i = 0; i < state.range(0); ++i) {
        const Vector3 at = origin + Vector3{static_cast<float>(i - 3) * 2.0f, 0.0f, 6.0f};
        GameObject* copy = Templates::Instantiate("Player", at, Quaternion::Identity());
        auto* identity = copy->GetComponent<Emberwild::NetworkObject>();
        identity->isMine = false;
        identity->owner = static_cast<Net::ActorNumber>(2 + i);
        Net::InstantiationInfo info{"Player", at, Quaternion::Identity(), 0, {}, identity->owner, false, {}};
        auto* manager = copy->GetComponent<Emberwild::PlayerManager>();
        manager->OnNetworkInstantiate(info);
        remotes.push_back(manager);
    }
    loop.Step(1);
    int frame = 0;
    for (auto _ : state) {
        const float step = 0.05f * static_cast<float>(frame++ % 40 < 20 ? 1 : -1);
        for (Emberwild::PlayerManager* remote : remotes) {
            remote->transform().SetPosition(remote->transform().position() + Vector3{0.0f, 0.0f, step});
            remote->lookAngle = static_cast<float>(frame % 60) - 30.0f;
        }
        loop.Step(1);
    }
}
BENCHMARK(BM_MapFrameWithRemotePlayers)->Arg(0)->Arg(7)->Unit(benchmark::kMicrosecond);

} // namespace
