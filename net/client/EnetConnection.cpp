/*
 * Wraps an ENet host with one outgoing peer: Open starts the handshake, Poll turns ENet events
 * into handler calls, Send queues packets and Close tears everything down. An Open that returns
 * true has only begun connecting; success or failure arrives later through Poll. host_ and peer_
 * are null whenever nothing is open, and the other methods rely on that.
 */
#include "net/client/EnetConnection.h"

#include "net/protocol/Protocol.h"

namespace Net {

EnetConnection::~EnetConnection() { Close(); }

bool EnetConnection::Open(const Endpoint& server, std::size_t maxMessageBytes, std::uint32_t connectTimeoutMs,
                          std::string& error) {
    Close();
    ENetAddress address{};
    if (enet_address_set_host(&address, server.host.c_str()) != 0) {
        error = "cannot resolve " + server.host;
        return false;
    }
    address.port = server.port;
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot open a UDP socket";
        return false;
    }
    host_->maximumPacketSize = maxMessageBytes;
    host_->maximumWaitingData = maxMessageBytes * 16;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        error = "no free peer for the connection";
        Close();
        return false;
    }
    // The 0 keeps ENet's default retry limit; with 5000 ms the peer is dropped after 5 to 10
    // seconds of unanswered reliable traffic.
    enet_peer_timeout(peer_, 0, connectTimeoutMs, connectTimeoutMs * 2);
    return true;
}

void EnetConnection::Poll(const Handlers& handlers, std::uint32_t waitMs) {
    if (!host_) return;
    ENetEvent event;
    // Only the first pass may block. host_ is tested again because a handler may call Close.
    for (; host_ && enet_host_service(host_, &event, waitMs) > 0; waitMs = 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: handlers.connected(); break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The handler must copy what it keeps: the span dies with the packet on the next line.
            handlers.received({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // Everything is reset before the callback, so the handler already sees a closed
            // connection and may call Open again.
            peer_ = nullptr;
            enet_host_destroy(host_);
            host_ = nullptr;
            handlers.disconnected(event.data);
            return;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

bool EnetConnection::Send(std::span<const std::uint8_t> bytes, std::uint8_t channel, bool reliable) {
    if (!peer_) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    // ENet owns the packet only once the send succeeds; after a failure it must be freed here.
    if (enet_peer_send(peer_, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetConnection::Flush() {
    if (host_) enet_host_flush(host_);
}

void EnetConnection::Close() {
    if (!host_) return;
    if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED) {
        enet_peer_disconnect_now(peer_, 0);
    }
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
}

} // namespace Net
