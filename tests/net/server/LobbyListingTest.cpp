/*
 * Checks that LobbyListing::Build keeps an encoded RoomList within a byte limit. One test offers
 * far more small rooms than fit and expects an unbroken run from the front of the input; the other
 * offers rooms with huge properties and expects those to shrink while the rooms stay listed.
 * RoomNamed makes the input for both, and MessageCodec::Encode measures the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/protocol/MessageCodec.h"
#include "net/server/LobbyListing.h"

namespace Net {
namespace {

RoomInfo RoomNamed(const std::string& name, std::size_t propertyBytes = 0, bool isPrivate = false) {
    RoomInfo room{name, 1, 4, isPrivate, {}};
    if (propertyBytes > 0) room.lobbyProperties["map"] = Value(std::string(propertyBytes, 'm'));
    if (isPrivate) room.lobbyProperties["PW"] = Value(true);
    return room;
}

TEST(LobbyListing, BusyLobbyIsCutToWhatAClientAcceptsKeepingTheOrder) {
    std::vector<RoomInfo> rooms;
    for (int i = 0; i < 2000; ++i) rooms.push_back(RoomNamed("room-" + std::to_string(10000 + i), 8));
    const RoomList list = LobbyListing::Build(rooms, 4096);
    EXPECT_LE(MessageCodec::Encode(list).size(), 4096u);
    ASSERT_GT(list.rooms.size(), 50u) << "the space is used, not given up";
    ASSERT_LT(list.rooms.size(), rooms.size());
    for (std::size_t i = 0; i < list.rooms.size(); ++i) EXPECT_EQ(list.rooms[i], rooms[i]);
    // Three small rooms fit in 4096 bytes, so none is cut.
    EXPECT_EQ(LobbyListing::Build({rooms.begin(), rooms.begin() + 3}, 4096).rooms.size(), 3u);
}

TEST(LobbyListing, BulkyRoomIsListedWithoutItsPropertiesAndDoesNotCrowdOutTheOthers) {
    // The two 60000-character properties together exceed 65536 bytes, so they cannot both be sent
    // whole.
    const std::vector<RoomInfo> rooms = {RoomNamed("a-bulky", 60000, true), RoomNamed("b-bulky", 60000),
                                         RoomNamed("c-small", 16)};
    const RoomList list = LobbyListing::Build(rooms, 64 * 1024);
    ASSERT_EQ(list.rooms.size(), 3u);
    EXPECT_LE(MessageCodec::Encode(list).size(), 64u * 1024);
    EXPECT_EQ(list.rooms[0].lobbyProperties, (Properties{{"PW", Value(true)}})) << "still shown as private";
    EXPECT_TRUE(list.rooms[1].lobbyProperties.empty());
    EXPECT_EQ(list.rooms[2], rooms[2]);
    // Its property is shorter than the limit, yet the room already counts as too large.
    EXPECT_TRUE(LobbyListing::TooLarge(rooms[0], 64 * 1024));
    EXPECT_FALSE(LobbyListing::TooLarge(rooms[2], 64 * 1024));
}

} // namespace
} // namespace Net
