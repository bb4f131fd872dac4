/*
 * Drives one ENet connection by hand, keeping sending and reading apart so that a test decides
 * when anything is read. Sends only flush the socket, while Wait and Pump take events off it and
 * pass them through Note, which keeps the connection state and byte count. A disconnect is
 * therefore unknown here until one of those two runs, and a loop that tests Connected() must read
 * now and then.
 */
#include "RawPeer.h"

#include <chrono>

#include "ServerProcess.h"
#include "net/protocol/MessageCodec.h"

namespace NetTest {

// Blocks until the connection is made or the default wait runs out; Connected() tells which.
RawPeer::RawPeer(std::uint16_t port) {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, Net::kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, Net::kChannelCount, 0);
    Wait([&](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_CONNECT; });
}

// Destroying the host resets the connection without telling the server.
RawPeer::~RawPeer() { enet_host_destroy(host_); }

void RawPeer::Send(const std::vector<std::uint8_t>& bytes) {
    if (!connected_) return;
    // ENet copies the bytes into the packet, so the caller's buffer may go away after this call.
    enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
}

void RawPeer::Send(const Net::Message& message) { Send(Net::MessageCodec::Encode(message)); }

void RawPeer::SendUnreliable(const Net::Message& message) {
    if (!connected_) return;
    const auto bytes = Net::MessageCodec::Encode(message);
    enet_peer_send(peer_, Net::kStreamChannel, enet_packet_create(bytes.data(), bytes.size(), 0));
    enet_host_flush(host_);
}

// Events that do not match are still noted and then lost, so waits must follow the order in which
// messages arrive. The packet is freed after the match, which must not keep a pointer into it.
bool RawPeer::Wait(const std::function<bool(const ENetEvent&)>& match, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ENetEvent e;
    while (std::chrono::steady_clock::now() < end) {
        if (enet_host_service(host_, &e, 10) <= 0) continue;
        Note(e);
        const bool hit = match(e);
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (hit) return true;
    }
    return false;
}

void RawPeer::Note(const ENetEvent& e) {
    if (e.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
    if (e.type == ENET_EVENT_TYPE_RECEIVE) receivedBytes_ += e.packet->dataLength;
    if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected_ = false;
        disconnectData_ = e.data;
    }
}

void RawPeer::Pump() {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
        Note(e);
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
}

// Messages are told apart by their index in the variant; one that does not decode is passed over.
bool RawPeer::WaitFor(std::size_t typeIndex) {
    return Wait([&](const ENetEvent& e) {
        if (e.type != ENET_EVENT_TYPE_RECEIVE) return false;
        const auto decoded = Net::MessageCodec::Decode({e.packet->data, e.packet->dataLength});
        return decoded.message && decoded.message->index() == typeIndex;
    });
}

bool RawPeer::SayHello(const std::string& nickname) {
    Send(Net::Hello{Net::kProtocolVersion, kAppId, nickname, 0, "", {}});
    return WaitFor(Net::Message(Net::Welcome{}).index());
}

bool RawPeer::WaitDisconnected(double seconds) {
    // A disconnect already noted will not be reported again, so waiting for it would only time
    // out.
    if (!connected_) return true;
    return Wait([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; }, seconds);
}

} // namespace NetTest
