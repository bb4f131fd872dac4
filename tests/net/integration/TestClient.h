#pragma once
// A client of the real server that records, in arrival order, everything
// the library delivers to it.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "net/client/NetworkClient.h"

namespace NetTest {

// Scene view every test client carries, as the map's controller does.
inline constexpr Net::ViewId kSceneView = 1;

struct Received {
    std::string method;
    Net::ActorNumber sender;
    Net::ViewId view;
    Net::Values args;
};

class TestClient : public Net::ClientListener {
public:
    TestClient(std::uint16_t port, const std::string& nickname, bool withToken = true);
    TestClient(const Net::ClientSettings& settings, const std::string& nickname, bool withToken = true);
    static Net::ClientSettings SettingsFor(std::uint16_t port);
    ~TestClient() override;

    Net::NetworkClient client;
    std::vector<std::string> log; // ordered: "inst:<path>", "rpc:<method>:<int arg>", "destroy:<id>", ...
    std::vector<Received> rpcs;
    std::vector<Net::InstantiationInfo> spawned;
    std::vector<Net::RoomInfo> rooms;
    std::vector<std::int32_t> levels;
    Net::DisconnectCause cause = Net::DisconnectCause::None;
    std::string reason;
    Net::JoinError joinError = Net::JoinError::None;
    bool connected = false, joined = false, left = false, joinFailed = false;
    Net::ActorNumber switchedTo = Net::kNoActor;

    void OnConnectedToMaster() override { connected = true; }
    void OnDisconnected(Net::DisconnectCause c, const std::string& r) override;
    void OnRoomListUpdate(const std::vector<Net::RoomInfo>& list) override { rooms = list; }
    void OnJoinedRoom() override {
        joined = true;
        log.push_back("joined");
    }
    void OnJoinRoomFailed(Net::JoinError code, const std::string&) override {
        joinFailed = true;
        joinError = code;
    }
    void OnCreateRoomFailed(Net::JoinError code, const std::string&) override {
        joinFailed = true;
        joinError = code;
    }
    void OnLeftRoom() override {
        left = true;
        log.push_back("left");
    }
    void OnMasterClientSwitched(const Net::Player& p) override { switchedTo = p.actor; }

    Net::Values ArgsOf(const std::string& method) const;
    std::vector<Net::ActorNumber> SendersOf(const std::string& method) const;

private:
    void Bind(Net::NetworkView& view);
};

const std::string& kAppIdForTokens();
std::string TokenFor(const std::string& player, std::int64_t expiresAt = std::time(nullptr) + 3600,
                     const std::string& app = kAppIdForTokens());

// Runs every client's frame until done() holds or the time is up.
bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done, double seconds = 5.0);
void PumpFor(const std::vector<TestClient*>& clients, double seconds);

bool ConnectAll(const std::vector<TestClient*>& clients);
// Join-or-create in turn, so the first is the creator and master.
bool EnterRoom(const std::vector<TestClient*>& clients, const std::string& room, std::uint8_t maxPlayers = 8);

} // namespace NetTest
