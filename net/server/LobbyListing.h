#pragma once
// The lobby's room list travels as one message, and a client drops any
// message above its size limit: one room with bulky lobby properties, or a
// busy lobby, would otherwise leave every lobby member with no list at all.
#include <cstddef>
#include <vector>

#include "net/protocol/Messages.h"

namespace Net {

class LobbyListing {
public:
    // Fits rooms into a list of at most maxBytes encoded: a room whose own
    // listing takes more than a sixteenth of that is listed without its
    // lobby properties (its private flag stays), and rooms past the limit
    // are left out.
    static RoomList Build(std::vector<RoomInfo> rooms, std::size_t maxBytes);
    static bool TooLarge(const RoomInfo& room, std::size_t maxBytes);
};

} // namespace Net
