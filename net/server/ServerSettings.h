#pragma once
// Every limit of the room server, with its default. The config file is
// plain "key = value" lines ('#' starts a comment); the keys are the field
// names below in snake_case and are listed in net/README.md.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Net {

struct ServerSettings {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;              // 0 = a free port, printed at start
    std::string dataDirectory;           // --data; holds auth_secret by default
    std::string applicationId;           // empty = accept any application id
    bool authRequired = true;            // false: nicknames alone (local play)
    std::string authSecret;              // HMAC secret shared with the backend
    std::string authSecretFile;          // else read from here, else <data>/auth_secret
    std::size_t maxConnections = 1024;   // peers
    std::size_t maxPeersPerAddress = 16; // peers from one IP address
    // Connections that have not said hello yet may hold only this many slots,
    // so the rest stay free for players who have.
    std::size_t maxPendingConnections = 64;
    double helloTimeout = 5.0;                       // seconds from connect to a hello, else cut off
    std::size_t socketBufferBytes = 4 * 1024 * 1024; // UDP receive and send buffers, bytes
    std::size_t maxMessageBytes = 64 * 1024;         // one packet, bytes (ENet's own default is 32 MiB)
    std::size_t maxWaitingBytes = 1024 * 1024;       // per peer, reassembly buffers, bytes
    // Per peer, what ENet holds for it (queued and unacknowledged), counted
    // on every send; a peer past either bound cannot keep up and is cut off.
    std::size_t maxQueuedPackets = 8192;          // ENet packets (a large message counts each fragment)
    std::size_t maxQueuedBytes = 4 * 1024 * 1024; // bytes (a sender's byte burst fits with room to spare)
    double replayByteRate = 8.0 * 1024 * 1024;    // every late joiner's cache replay together, bytes per second
    // Rates are generous: a master rebuilding a saved world sends hundreds of
    // objects and calls at once, and each observed view streams on its own.
    double rpcRate = 1000.0;            // per client, calls per second (sustained)
    double rpcBurst = 5000.0;           // per client, calls
    double instantiateRate = 200.0;     // per client, objects per second
    double instantiateBurst = 2000.0;   // per client, objects (a world load spawns many)
    double streamRate = 1000.0;         // per client, stream updates per second (all its views)
    double streamBurst = 2000.0;        // per client, updates
    double byteRate = 1024.0 * 1024.0;  // per client, bytes per second of everything it sends
    double byteBurst = 1024.0 * 1024.0; // per client, bytes
    double roomRequestRate = 5.0;       // per client, joins, creates and leaves per second
    double roomRequestBurst = 20.0;     // per client, requests
    // Requests the server drops (malformed, a second hello, acts on views
    // that do not exist or are not the sender's): a player makes a few of
    // these in a race with a leave, a flooder makes nothing else, and each
    // one it gets away with costs every room a share of the service loop.
    double droppedRate = 10.0;   // per client, dropped requests per second
    double droppedBurst = 100.0; // per client, dropped requests
    // Wrong room passwords: a small budget per client and per room; past it
    // joins of private rooms are refused unchecked, and a client that keeps
    // trying is cut off.
    double passwordRate = 0.5;               // per client, wrong passwords per second (5 per 10 s)
    double passwordBurst = 5.0;              // per client, wrong passwords
    double roomPasswordRate = 2.0;           // per room, wrong passwords per second from all clients
    double roomPasswordBurst = 20.0;         // per room, wrong passwords
    double logInterval = 60.0;               // seconds between repeats of one kind of warning per client
    std::size_t maxBufferedPerRoom = 16384;  // cached instantiations + buffered RPCs
    std::size_t maxBufferedPerMember = 4096; // of those, what one member owns or sent
    std::size_t maxRoomsPerClient = 4;       // open rooms created by one player
    std::size_t maxRooms = 1024;             // open rooms on the server
    std::uint8_t maxPlayersCap = 16;         // upper bound of a room's maximum players
    std::size_t maxNameLength = 64;          // room names, nicknames, user ids, bytes
    std::size_t maxMethodLength = 128;       // RPC names, bytes
    std::size_t maxPathLength = 256;         // instantiation template paths, bytes
    std::size_t maxViewsPerObject = 32;      // view ids of one instantiation
    double roomListInterval = 0.25;          // seconds between lobby list updates
    // RPC names whose every relay is logged with sender and receivers (a
    // kick, say); comma-separated in the file. The service itself knows no
    // method names: the program hosting it chooses them.
    std::set<std::string> loggedRpcs;

    // Applies one file; every line that is not understood is reported and the
    // settings stay as they were for that key.
    bool LoadFile(const std::string& path, std::vector<std::string>& errors);
    bool Apply(const std::string& key, const std::string& value, std::string& error);
    // The secret from the settings or from its file; empty while none exists
    // (the backend may write the file after this service started).
    std::string ResolveAuthSecret() const;
};

} // namespace Net
