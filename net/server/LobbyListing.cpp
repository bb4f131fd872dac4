#include "net/server/LobbyListing.h"

#include "net/protocol/MessageCodec.h"
#include "net/server/Room.h"

namespace Net {
namespace {

std::size_t EncodedSize(const RoomInfo& room) { return MessageCodec::Encode(RoomList{{room}}).size(); }

} // namespace

bool LobbyListing::TooLarge(const RoomInfo& room, std::size_t maxBytes) { return EncodedSize(room) > maxBytes / 16; }

RoomList LobbyListing::Build(std::vector<RoomInfo> rooms, std::size_t maxBytes) {
    const std::size_t emptyList = MessageCodec::Encode(RoomList{}).size();
    RoomList list;
    // Each room's size is measured in a list of its own, which counts the
    // list's header again: the sum stays above the real size.
    std::size_t total = emptyList;
    for (RoomInfo& room : rooms) {
        if (TooLarge(room, maxBytes)) {
            room.lobbyProperties.clear();
            if (room.isPrivate) room.lobbyProperties[Room::kPasswordKey] = Value(true);
        }
        const std::size_t size = EncodedSize(room);
        if (total + size > maxBytes) break;
        total += size;
        list.rooms.push_back(std::move(room));
    }
    return list;
}

} // namespace Net
