#include "BareRelayBaseline.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "RelayStats.h"
#include "net/protocol/MessageCodec.h"

namespace RelayBench {
namespace {

using Clock = std::chrono::steady_clock;

struct Packet {
    std::int64_t stamp;
    std::int32_t sender;
};

void RelayLoop(ENetHost* host, int clientsPerRoom, const std::atomic<bool>& running) {
    int connected = 0;
    std::vector<std::vector<ENetPeer*>> rooms;
    ENetEvent e;
    while (running.load(std::memory_order_relaxed)) {
        int r = enet_host_service(host, &e, 5);
        while (r > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                const auto room = static_cast<std::size_t>(connected++ / clientsPerRoom);
                if (rooms.size() <= room) rooms.resize(room + 1);
                rooms[room].push_back(e.peer);
                e.peer->data = reinterpret_cast<void*>(room);
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                auto& members = rooms[reinterpret_cast<std::size_t>(e.peer->data)];
                ++e.packet->referenceCount;
                for (ENetPeer* p : members)
                    if (p != e.peer) enet_peer_send(p, 0, e.packet);
                if (--e.packet->referenceCount == 0) enet_packet_destroy(e.packet);
            }
            r = enet_host_check_events(host, &e);
        }
        enet_host_flush(host);
    }
}

struct RawClient {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    int index = 0;
    bool up = false;
    Clock::time_point nextSend{};
    std::vector<double> latenciesMs;
    std::int64_t delivered = 0;
};

// Waits up to waitMs for the first event, then drains what else arrived.
void Pump(RawClient& c, Shared& shared, std::uint32_t waitMs = 0) {
    ENetEvent e;
    for (int r = enet_host_service(c.host, &e, waitMs); r > 0; r = enet_host_service(c.host, &e, 0)) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) c.up = true;
        if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        Packet p{};
        if (e.packet->dataLength >= sizeof p) {
            std::memcpy(&p, e.packet->data, sizeof p);
            shared.deliveredFrom[p.sender].fetch_add(1, std::memory_order_relaxed);
            if (shared.measuring.load(std::memory_order_relaxed)) {
                ++c.delivered;
                c.latenciesMs.push_back(static_cast<double>(NowNs() - p.stamp) / 1e6);
            }
        }
        enet_packet_destroy(e.packet);
    }
}

// What the real path relays for one call of the same payload.
std::size_t RelayedCallBytes(int payload) {
    const Net::Values args{Net::Value(std::int64_t{0}), Net::Value(std::int32_t{0}),
                           Net::Value(std::string(static_cast<std::size_t>(payload), 'x'))};
    return Net::MessageCodec::Encode(Net::RelayRpc{1, kBenchView, kBenchRpc, args}).size();
}

void Send(RawClient& c, std::vector<std::uint8_t>& buffer, Shared& shared) {
    const Packet p{NowNs(), c.index};
    std::memcpy(buffer.data(), &p, sizeof p);
    enet_peer_send(c.peer, 0, enet_packet_create(buffer.data(), buffer.size(), ENET_PACKET_FLAG_RELIABLE));
    shared.sent[c.index].fetch_add(1, std::memory_order_relaxed);
}

// The clients of one thread. A thread of one client (the real path's shape,
// as a game services its own connection) waits on its socket until the next
// send is due, so a delivery is read the moment it lands; a thread of many
// polls them in turn.
void ClientLoop(const Options& o, std::vector<RawClient*> mine, Shared& shared) {
    const std::size_t bytes = sizeof(Packet) + static_cast<std::size_t>(o.payload);
    std::vector<std::uint8_t> buffer(o.sameBytes ? std::max(bytes, RelayedCallBytes(o.payload)) : bytes, 'x');
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.rate > 0 ? 1.0 / o.rate : 0));
    const std::int64_t receivers = o.clientsPerRoom - 1;
    const int total = o.rooms * o.clientsPerRoom;
    bool started = false;
    while (shared.running.load(std::memory_order_relaxed)) {
        const bool sending = shared.sending.load(std::memory_order_relaxed);
        if (sending && !started) {
            // Spread the senders over one period instead of a burst per tick.
            const auto start = Clock::now();
            for (RawClient* c : mine) c->nextSend = start + period * c->index / total;
            started = true;
        }
        for (RawClient* c : mine) {
            if (sending && o.rate > 0) {
                const auto now = Clock::now();
                if (now >= c->nextSend) {
                    Send(*c, buffer, shared);
                    c->nextSend += period;
                    if (now - c->nextSend > period * 4) c->nextSend = now + period; // fell far behind
                }
            } else if (sending) {
                while (shared.sent[c->index].load(std::memory_order_relaxed) * receivers -
                           shared.deliveredFrom[c->index].load(std::memory_order_relaxed) <
                       o.window * receivers)
                    Send(*c, buffer, shared);
            }
            Pump(*c, shared, mine.size() == 1 ? WaitMs(o, sending, c->nextSend) : 0);
            enet_host_flush(c->host);
        }
    }
}

} // namespace

int RunBareBaseline(const Options& o) {
    enet_initialize();
    const int total = o.rooms * o.clientsPerRoom;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* relay = enet_host_create(&address, static_cast<std::size_t>(total), 2, 0, 0);
    if (!relay) {
        std::fputs("relay-bench: the baseline relay cannot bind\n", stderr);
        return 1;
    }
    enet_socket_get_address(relay->socket, &address);
    std::atomic<bool> relayRunning{true};
    std::thread relayThread(RelayLoop, relay, o.clientsPerRoom, std::cref(relayRunning));

    Shared shared(total);
    std::vector<RawClient> clients(static_cast<std::size_t>(total));
    // Connect one by one so the relay puts consecutive clients in one room.
    for (int i = 0; i < total; ++i) {
        RawClient& c = clients[static_cast<std::size_t>(i)];
        c.index = i;
        c.host = enet_host_create(nullptr, 1, 2, 0, 0);
        c.peer = enet_host_connect(c.host, &address, 2, 0);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!c.up && Clock::now() < end) {
            Pump(c, shared);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!c.up) {
            std::fputs("relay-bench: a baseline client did not connect\n", stderr);
            return 1;
        }
    }
    const int threads = o.threads <= 0 ? total : std::min(o.threads, total);
    std::vector<std::vector<RawClient*>> shards(static_cast<std::size_t>(threads));
    for (int i = 0; i < total; ++i)
        shards[static_cast<std::size_t>(i % threads)].push_back(&clients[static_cast<std::size_t>(i)]);
    std::vector<std::thread> workers;
    for (auto& shard : shards) workers.emplace_back(ClientLoop, std::cref(o), shard, std::ref(shared));
    const double elapsed = RunPhases(o, shared);
    for (auto& w : workers) w.join();
    relayRunning = false;
    relayThread.join();

    std::vector<const std::vector<double>*> latencies;
    std::int64_t delivered = 0;
    for (auto& c : clients) {
        latencies.push_back(&c.latenciesMs);
        delivered += c.delivered;
        enet_host_destroy(c.host);
    }
    enet_host_destroy(relay);
    PrintSummary(shared, total, delivered, latencies, elapsed);
    return 0;
}

} // namespace RelayBench
