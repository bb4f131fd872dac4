#pragma once
// One client socket and its single peer.
#include <enet/enet.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "net/client/ClientSettings.h"

namespace Net {

class EnetConnection {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(std::uint32_t data)> disconnected;
        std::function<void(std::span<const std::uint8_t>)> received;
    };

    EnetConnection() = default;
    ~EnetConnection();
    EnetConnection(const EnetConnection&) = delete;
    EnetConnection& operator=(const EnetConnection&) = delete;

    bool Open(const Endpoint& server, std::size_t maxMessageBytes, std::uint32_t connectTimeoutMs, std::string& error);
    // Drains what arrived; waits up to waitMs for a first event when none is there.
    void Poll(const Handlers& handlers, std::uint32_t waitMs = 0);
    bool Send(std::span<const std::uint8_t> bytes, std::uint8_t channel, bool reliable);
    void Flush();
    // Polite close: tells the server, then drops the socket.
    void Close();
    bool IsOpen() const { return host_ != nullptr; }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

} // namespace Net
