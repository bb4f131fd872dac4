#pragma once
// A raw ENet peer speaking our protocol for itself, as a hostile client
// would: it sends what it likes and reads only when told to.
#include <enet/enet.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace NetTest {

class RawPeer {
public:
    explicit RawPeer(std::uint16_t port);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Queues the bytes and puts them on the wire, reading nothing.
    void Send(const std::vector<std::uint8_t>& bytes);
    void Send(const Net::Message& message);
    // The same on the stream channel, unreliable, as no client library sends a call.
    void SendUnreliable(const Net::Message& message);
    // Services the socket until an event matches or 5 s pass.
    bool Wait(const std::function<bool(const ENetEvent&)>& match, double seconds = 5.0);
    bool WaitFor(std::size_t typeIndex);
    // The hello and welcome of a client that needs no token.
    bool SayHello(const std::string& nickname);
    bool WaitDisconnected(double seconds = 5.0);
    // Reads what has arrived without waiting (and so acknowledges it).
    void Pump();
    // Bytes of every message received so far.
    std::size_t ReceivedBytes() const { return receivedBytes_; }
    bool Connected() const { return connected_; }
    std::uint32_t DisconnectData() const { return disconnectData_; }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::uint32_t disconnectData_ = 0;
    std::size_t receivedBytes_ = 0;
    void Note(const ENetEvent& e);
};

} // namespace NetTest
