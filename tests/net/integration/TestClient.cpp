/*
 * Drives clients of the real server from the test's own thread. A TestClient hangs recording
 * handlers on its NetworkClient, and tests read the results from its public fields. The free
 * functions run frames with DispatchFrame() until a condition on those fields or on the client
 * holds, and PumpUntil() is the loop beneath them all. EnterRoom() does not connect by itself, so
 * ConnectAll() comes first.
 */
#include "TestClient.h"

#include <chrono>
#include <thread>

#include "ServerProcess.h"
#include "base/auth/MultiplayerToken.h"

namespace NetTest {

// TokenFor's default argument needs a std::string to refer to, while kAppId is a plain pointer.
// The static lives on after the call, so the reference stays valid.
const std::string& kAppIdForTokens() {
    static const std::string app = kAppId;
    return app;
}

// Signs with kSecret, the same value ServerProcess writes as auth_secret, so client and server
// agree on the key.
std::string TokenFor(const std::string& player, std::int64_t expiresAt, const std::string& app) {
    return Base::MultiplayerToken::Issue(player, app, expiresAt, kSecret);
}

Net::ClientSettings TestClient::SettingsFor(std::uint16_t port) {
    Net::ClientSettings s;
    s.server = {"127.0.0.1", port};
    s.applicationId = kAppId;
    s.connectTimeoutMs = 1000;
    return s;
}

TestClient::TestClient(std::uint16_t port, const std::string& nickname, bool withToken)
    : TestClient(SettingsFor(port), nickname, withToken) {}

// The handlers set here capture this, so the object has to stay at the address where it was built.
TestClient::TestClient(const Net::ClientSettings& settings, const std::string& nickname, bool withToken)
    : client(settings) {
    client.AddListener(this);
    client.SetNickname(nickname);
    if (withToken)
        client.SetAuthValues(
            {Net::AuthType::Custom, nickname, {{"username", nickname}, {"token", TokenFor(nickname)}}});
    // Views of spawned objects do not exist when the constructor runs, so their RPCs are bound
    // here, as each object arrives.
    client.SetInstantiateFactory([this](const Net::InstantiationInfo& info) {
        spawned.push_back(info);
        log.push_back("inst:" + info.path);
        for (const Net::ViewId v : info.views) Bind(*client.View(v));
    });
    // Logs one entry per call, with the first id only: views 1001 and 1002 give "destroy:1001".
    // The list must not be empty.
    client.SetDestroyHandler(
        [this](const std::vector<Net::ViewId>& views) { log.push_back("destroy:" + std::to_string(views.front())); });
    client.SetLevelLoader([this](std::int32_t scene) { levels.push_back(scene); });
    Bind(*client.AddSceneView(kSceneView));
}

TestClient::~TestClient() { client.RemoveListener(this); }

void TestClient::Bind(Net::NetworkView& view) {
    for (const char* method : {"Note", "Hit"}) {
        // The lambda keeps its own copy of the name. A Note whose first argument is the int 5 logs
        // "rpc:Note:5"; one without arguments logs "rpc:Note:-".
        view.RegisterRpc(method, [this, m = std::string(method)](const Net::Values& args, const Net::RpcInfo& info) {
            rpcs.push_back({m, info.sender, info.view, args});
            const auto* n = args.empty() ? nullptr : args[0].Get<std::int32_t>();
            log.push_back("rpc:" + m + ":" + (n ? std::to_string(*n) : std::string("-")));
        });
    }
}

void TestClient::OnDisconnected(Net::DisconnectCause c, const std::string& r) {
    cause = c;
    reason = r;
    // Cleared so that a later ConnectAll() waits for the new connection instead of passing on the
    // old flag.
    connected = false;
}

// Returns the arguments of the first matching call. An empty result can mean no such call or a
// call without arguments.
Net::Values TestClient::ArgsOf(const std::string& method) const {
    for (const auto& r : rpcs)
        if (r.method == method) return r.args;
    return {};
}

// One entry per call in arrival order, so a sender that called twice appears twice.
std::vector<Net::ActorNumber> TestClient::SendersOf(const std::string& method) const {
    std::vector<Net::ActorNumber> senders;
    for (const auto& r : rpcs)
        if (r.method == method) senders.push_back(r.sender);
    return senders;
}

// Each round gives every client a frame before done() is asked, so the condition sees all of them
// at the same step.
bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (TestClient* c : clients) c->client.DispatchFrame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Decides the result when the time ran out, also when seconds is 0 and the loop body never
    // ran.
    return done();
}

void PumpFor(const std::vector<TestClient*>& clients, double seconds) {
    PumpUntil(
        clients, [] { return false; }, seconds);
}

bool ConnectAll(const std::vector<TestClient*>& clients) {
    // All connections are started before any waiting, so they proceed side by side within one time
    // limit.
    for (TestClient* c : clients) c->client.ConnectUsingSettings();
    return PumpUntil(clients, [&] {
        for (TestClient* c : clients)
            if (!c->connected) return false;
        return true;
    });
}

bool EnterRoom(const std::vector<TestClient*>& clients, const std::string& room, std::uint8_t maxPlayers) {
    Net::RoomOptions options;
    options.maxPlayers = maxPlayers;
    for (TestClient* c : clients) {
        c->client.JoinOrCreateRoom(room, options);
        // All clients are pumped while one joins, so those already inside keep getting frames. A
        // refused join ends the wait at once, and the InRoom() test then turns it into false.
        if (!PumpUntil(clients, [&] { return c->client.InRoom() || c->joinFailed; }) || !c->client.InRoom())
            return false;
    }
    // Everyone has seen everyone arrive.
    return PumpUntil(clients, [&] {
        // The count has to match exactly: a player in the room who is not in clients makes this
        // time out and return false.
        for (TestClient* c : clients)
            if (c->client.Players().size() != clients.size()) return false;
        return true;
    });
}

} // namespace NetTest
