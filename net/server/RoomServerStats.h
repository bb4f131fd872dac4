#pragma once
// The room service's running figures, written by its one thread and read by
// anyone (a metrics scrape) at any time: every field is a relaxed atomic, so
// a reader sees each figure whole, if not all of them from the same instant.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "net/protocol/Protocol.h"

namespace Net {

struct RoomServerStats {
    static constexpr std::size_t kRefuseCodes = static_cast<std::size_t>(RefuseCode::ServerShutdown) + 1;

    // Counters since the start.
    std::atomic<std::uint64_t> messagesIn{0};  // packets received from clients
    std::atomic<std::uint64_t> bytesIn{0};     // their bytes
    std::atomic<std::uint64_t> messagesOut{0}; // packets handed to ENet, one per receiver
    std::atomic<std::uint64_t> bytesOut{0};    // their bytes
    std::array<std::atomic<std::uint64_t>, kRefuseCodes> cutOffs{};

    // Gauges, refreshed a few times a second.
    std::atomic<std::uint64_t> connectedPeers{0}; // connections, with or without a hello yet
    std::atomic<std::uint64_t> rooms{0};
    std::atomic<std::uint64_t> players{0};          // members of any room
    std::atomic<std::uint64_t> largestSendQueue{0}; // bytes ENet holds plus bytes waiting, for the worst peer

    // Only the service thread writes, so a plain load and store does: no
    // locked read-modify-write on every delivery.
    void Add(std::atomic<std::uint64_t>& counter, std::uint64_t amount) {
        counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
    }
    void CutOff(RefuseCode code) {
        const auto index = static_cast<std::size_t>(code);
        if (index < kRefuseCodes) Add(cutOffs[index], 1);
    }
};

// The cause label of a cut-off: snake_case of its refusal code.
const char* RefuseCodeLabel(RefuseCode code);

} // namespace Net
