#pragma once
#include <cstdint>
#include <string>

#include "net/client/ClientSettings.h"
#include "net/protocol/Protocol.h"

namespace RelayBench {

struct Options {
    Net::Endpoint server;
    int rooms = 1;
    int firstRoom = 0; // rooms are "bench-room-<firstRoom + r>", so several drivers can share a server
    int clientsPerRoom = 8;
    double rate = 30.0; // RPCs per second per client; 0 = closed loop ("max")
    int window = 16;    // closed loop: messages in flight per client
    int payload = 64;   // bytes of payload per RPC
    double seconds = 10.0;
    // Unix seconds: connected and in the rooms, wait until then to send, so
    // several drivers that connected one after another start together.
    double startAt = 0;
    int threads = 0;    // client threads; 0 = one per client, each waiting on its own socket
    std::string secret; // mint tokens when the server requires them
    std::string applicationId = "emberwild";
    bool baseline = false; // run the bare ENet relay in-process instead
    // The bare relay's messages as long as the real relayed call (its
    // framing: method name, typed values), so both put as many bytes per
    // message on the wire; by default only the stamp and payload.
    bool sameBytes = false;
    // Soak: a phase of the honest load alone, then one as long with one
    // flooder per attack kind alongside; the honest p99 of both is printed.
    bool attack = false;
    int serverPid = 0;                   // sampled for resident memory when set
    std::string serverLog;               // the server's stderr, measured for log volume
    std::size_t maxMessageBytes = 65536; // the server's, for the oversize attack
    std::string attackKinds;             // comma-separated; empty = every kind
};

// The call every client sends.
constexpr Net::ViewId kBenchView = 1;
constexpr const char* kBenchRpc = "Bench";

// False (with the reason in error) on a bad command line.
bool Parse(int argc, char** argv, Options& options, std::string& error);
extern const char* const kUsage;

} // namespace RelayBench
