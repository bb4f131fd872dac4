// Relay load driver: many clients in many rooms sending RPCs to the others
// through a real server, measuring one-way latency on this machine's
// monotonic clock (sender and receiver share it).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "BareRelayBaseline.h"
#include "Flooders.h"
#include "RelayBenchOptions.h"
#include "RelayStats.h"
#include "SoakMonitor.h"
#include "base/auth/MultiplayerToken.h"
#include "net/client/NetworkClient.h"

namespace RelayBench {
namespace {

using Clock = std::chrono::steady_clock;

class BenchClient : public Net::ClientListener {
public:
    BenchClient(const Options& o, int index, Shared& shared) : client(Settings(o)), index_(index), shared_(shared) {
        client.AddListener(this);
        const std::string name = "bench-" + std::to_string(index);
        client.SetNickname(name);
        if (!o.secret.empty()) {
            const auto token =
                Base::MultiplayerToken::Issue(name, o.applicationId, std::time(nullptr) + 3600, o.secret);
            client.SetAuthValues({Net::AuthType::Custom, name, {{"username", name}, {"token", token}}});
        }
        client.AddSceneView(kBenchView)->RegisterRpc(kBenchRpc, [this](const Net::Values& args, const Net::RpcInfo&) {
            Receive(args);
        });
    }
    ~BenchClient() override { client.RemoveListener(this); }
    int Index() const { return index_; }

    void OnDisconnected(Net::DisconnectCause cause, const std::string& reason) override {
        std::fprintf(stderr, "relay-bench: client %d disconnected: %s %s\n", index_, Net::DisconnectCauseName(cause),
                     reason.c_str());
        ++shared_.failures;
    }
    void OnJoinRoomFailed(Net::JoinError, const std::string& m) override {
        std::fprintf(stderr, "relay-bench: client %d join failed: %s\n", index_, m.c_str());
        ++shared_.failures;
    }

    void Send(const std::string& payload) {
        const std::int64_t stamp = NowNs();
        client.Rpc(kBenchView, kBenchRpc, Net::RpcTarget::Others,
                   {Net::Value(stamp), Net::Value(static_cast<std::int32_t>(index_)), Net::Value(payload)});
        shared_.sent[index_].fetch_add(1, std::memory_order_relaxed);
        if (stamp >= shared_.attackedFromNs.load(std::memory_order_relaxed))
            shared_.sentAttacked.fetch_add(1, std::memory_order_relaxed);
    }

    Net::NetworkClient client;
    std::vector<double> latenciesMs;
    std::vector<double> attackedLatenciesMs; // the soak's second phase
    std::int64_t delivered = 0;
    std::int64_t attackedDelivered = 0;
    Clock::time_point nextSend{};

private:
    static Net::ClientSettings Settings(const Options& o) {
        Net::ClientSettings s;
        s.server = o.server;
        s.applicationId = o.applicationId;
        return s;
    }
    void Receive(const Net::Values& args) {
        const auto* stamp = args.size() == 3 ? args[0].Get<std::int64_t>() : nullptr;
        const auto* sender = args.size() == 3 ? args[1].Get<std::int32_t>() : nullptr;
        if (!stamp || !sender) return;
        shared_.deliveredFrom[*sender].fetch_add(1, std::memory_order_relaxed);
        if (!shared_.measuring.load(std::memory_order_relaxed)) return;
        const bool attacked = *stamp >= shared_.attackedFromNs.load(std::memory_order_relaxed);
        ++(attacked ? attackedDelivered : delivered);
        (attacked ? attackedLatenciesMs : latenciesMs).push_back(static_cast<double>(NowNs() - *stamp) / 1e6);
    }

    int index_;
    Shared& shared_;
};

bool PumpUntil(std::vector<std::unique_ptr<BenchClient>>& clients, auto done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        for (auto& c : clients) c->client.DispatchFrame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool SetUp(const Options& o, std::vector<std::unique_ptr<BenchClient>>& clients) {
    for (auto& c : clients) c->client.ConnectUsingSettings();
    if (!PumpUntil(
            clients,
            [&] {
                return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->client.IsConnected(); });
            },
            20)) {
        std::fputs("relay-bench: not every client connected\n", stderr);
        return false;
    }
    Net::RoomOptions options;
    options.maxPlayers = static_cast<std::uint8_t>(std::min(o.clientsPerRoom, 255));
    for (int r = 0; r < o.rooms; ++r) {
        const std::string room = "bench-room-" + std::to_string(o.firstRoom + r);
        auto& creator = clients[static_cast<std::size_t>(r * o.clientsPerRoom)];
        creator->client.CreateRoom(room, options);
        if (!PumpUntil(
                clients, [&] { return creator->client.InRoom(); }, 10))
            return false;
        for (int k = 1; k < o.clientsPerRoom; ++k)
            clients[static_cast<std::size_t>(r * o.clientsPerRoom + k)]->client.JoinRoom(room);
    }
    return PumpUntil(
        clients,
        [&] {
            return std::all_of(clients.begin(), clients.end(), [&](auto& c) {
                return c->client.InRoom() && static_cast<int>(c->client.Players().size()) == o.clientsPerRoom;
            });
        },
        30);
}

void RunThread(const Options& o, std::vector<BenchClient*> mine, Shared& shared) {
    const std::string payload(static_cast<std::size_t>(o.payload), 'x');
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.rate > 0 ? 1.0 / o.rate : 0));
    const std::int64_t receivers = o.clientsPerRoom - 1;
    bool started = false;
    while (shared.running.load(std::memory_order_relaxed)) {
        const bool sending = shared.sending.load(std::memory_order_relaxed);
        if (sending && !started) {
            // Spread the senders over one period instead of a burst per tick.
            const auto start = Clock::now();
            for (BenchClient* c : mine) c->nextSend = start + period * c->Index() / (o.rooms * o.clientsPerRoom);
            started = true;
        }
        for (BenchClient* c : mine) {
            if (sending && o.rate > 0) {
                const auto now = Clock::now();
                if (now >= c->nextSend && c->client.InRoom()) { // a client cut off is counted once, not per send
                    c->Send(payload);
                    c->nextSend += period;
                    if (now - c->nextSend > period * 4) c->nextSend = now + period; // fell far behind
                }
            } else if (sending) {
                // Closed loop: a message is in flight until every other
                // member of the room has it.
                const int id = c->Index();
                while (shared.sent[id].load(std::memory_order_relaxed) * receivers -
                           shared.deliveredFrom[id].load(std::memory_order_relaxed) <
                       o.window * receivers)
                    c->Send(payload);
            }
            // A thread of one client waits on its socket, as the baseline's do.
            c->client.WaitAndDispatch(mine.size() == 1 ? WaitMs(o, sending, c->nextSend) : 0);
        }
    }
}

// The honest load alone, then as long again with the flooders alongside;
// the second phase's figures over the first's are the soak's ratios.
void RunSoak(const Options& o, Shared& shared, std::vector<std::unique_ptr<BenchClient>>& clients,
             std::vector<std::thread>& workers) {
    SoakMonitor monitor(o.serverPid, o.serverLog);
    Flooders flooders(o);
    const auto attackFrom =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    shared.attackedFromNs = std::chrono::duration_cast<std::chrono::nanoseconds>(attackFrom.time_since_epoch()).count();
    shared.measuring = true;
    shared.sending = true;
    monitor.Begin();
    std::this_thread::sleep_until(attackFrom);
    const PhaseFigures calm = monitor.End();
    flooders.Start();
    monitor.Begin();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    const PhaseFigures attacked = monitor.End();
    shared.sending = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shared.running = false;
    flooders.Stop();
    for (auto& w : workers) w.join();
    workers.clear();
    std::int64_t delivered[2] = {0, 0};
    std::vector<const std::vector<double>*> latencies[2];
    for (auto& c : clients) {
        delivered[0] += c->delivered;
        delivered[1] += c->attackedDelivered;
        latencies[0].push_back(&c->latenciesMs);
        latencies[1].push_back(&c->attackedLatenciesMs);
    }
    const int total = static_cast<int>(clients.size());
    const double p99Calm = PrintSummary(shared, total, delivered[0], latencies[0], calm.seconds, "calm");
    const double p99Attacked = PrintSummary(shared, total, delivered[1], latencies[1], attacked.seconds, "attacked");
    // Each phase's messages are counted by when they were sent, so a
    // shortfall is a loss, not a tail that landed in the next phase.
    std::int64_t sent = 0;
    for (int i = 0; i < total; ++i) sent += shared.sent[i].load();
    const std::int64_t receivers = o.clientsPerRoom - 1;
    const std::int64_t sentPhase[2] = {sent - shared.sentAttacked.load(), shared.sentAttacked.load()};
    std::printf("{\"phase\": \"soak\", \"attack_kinds\": %zu, \"flooder_cut_offs\": %d, \"p99_ratio\": %.2f, "
                "\"sent_calm\": %lld, \"lost_calm\": %lld, \"sent_attacked\": %lld, \"lost_attacked\": %lld, "
                "\"server_cpu_s_calm\": %.2f, \"server_cpu_s_attacked\": %.2f, \"server_cpu_ratio\": %.2f, "
                "\"rss_mb_calm\": %.1f, \"rss_mb_attacked\": %.1f, \"log_mb_per_min_calm\": %.3f, "
                "\"log_mb_per_min_attacked\": %.3f}\n",
                flooders.Running(), flooders.CutOffs(), p99Calm > 0 ? p99Attacked / p99Calm : 0.0,
                static_cast<long long>(sentPhase[0]), static_cast<long long>(sentPhase[0] * receivers - delivered[0]),
                static_cast<long long>(sentPhase[1]), static_cast<long long>(sentPhase[1] * receivers - delivered[1]),
                calm.serverCpuSeconds, attacked.serverCpuSeconds,
                calm.serverCpuSeconds > 0 ? attacked.serverCpuSeconds / calm.serverCpuSeconds : 0.0, calm.peakRssMb,
                attacked.peakRssMb, calm.LogMbPerMinute(), attacked.LogMbPerMinute());
    std::fflush(stdout);
}

int Run(const Options& o) {
    const int total = o.rooms * o.clientsPerRoom;
    Shared shared(total);
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < total; ++i) clients.push_back(std::make_unique<BenchClient>(o, i, shared));
    if (!SetUp(o, clients)) {
        std::fputs("relay-bench: set-up failed (server down, rooms refused, or auth required: see --secret)\n", stderr);
        return 1;
    }
    const int threads = o.threads <= 0 ? total : std::min(o.threads, total);
    std::vector<std::vector<BenchClient*>> shards(static_cast<std::size_t>(threads));
    for (int i = 0; i < total; ++i)
        shards[static_cast<std::size_t>(i % threads)].push_back(clients[static_cast<std::size_t>(i)].get());
    std::vector<std::thread> workers;
    for (auto& shard : shards) workers.emplace_back(RunThread, std::cref(o), shard, std::ref(shared));

    if (o.attack) {
        RunSoak(o, shared, clients, workers);
    } else {
        const double elapsed = RunPhases(o, shared);
        for (auto& w : workers) w.join();
        workers.clear();
        std::int64_t delivered = 0;
        std::vector<const std::vector<double>*> latencies;
        for (auto& c : clients) {
            delivered += c->delivered;
            latencies.push_back(&c->latenciesMs);
        }
        PrintSummary(shared, total, delivered, latencies, elapsed);
    }
    for (auto& w : workers) w.join();
    if (shared.failures.load() > 0) std::fprintf(stderr, "relay-bench: %d client failures\n", shared.failures.load());
    return shared.failures.load() > 0 ? 1 : 0;
}

} // namespace
} // namespace RelayBench

int main(int argc, char** argv) {
    RelayBench::Options options;
    std::string error;
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(RelayBench::kUsage, stdout);
        return 0;
    }
    if (!RelayBench::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "emberwild-relay-bench: %s\n%s", error.c_str(), RelayBench::kUsage);
        return 2;
    }
    return options.baseline ? RelayBench::RunBareBaseline(options) : RelayBench::Run(options);
}
