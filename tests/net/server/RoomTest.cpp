/*
 * Exercises Room without a network: the sessions have a null first argument, and cached packets
 * are one-byte tags. The first test cycles a member through a two-place room to see actor numbers
 * reused. The others fill the event cache, remove actors or objects, and read what is left through
 * NextCached, which moves the caller's cursor along.
 */
#include <gtest/gtest.h>

#include <set>

#include "net/server/ClientSession.h"
#include "net/server/Room.h"

namespace Net {
namespace {

TEST(Room, ActorNumbersAreReusedOnceFreeSoChurnNeverFillsARoom) {
    const ServerSettings settings;
    Room room("cycle", "", 2, RoomOptions{}, "", "user:host");
    ClientSession host(nullptr, 1, settings), cycler(nullptr, 2, settings);
    host.actor = room.AddMember(&host);
    std::set<ActorNumber> handedOut;
    // 140000 joins go round the 65534 free numbers more than twice.
    for (int join = 0; join < 140000; ++join) {
        ASSERT_EQ(room.CheckJoin(""), JoinError::None) << "join " << join;
        cycler.actor = room.AddMember(&cycler);
        ASSERT_NE(cycler.actor, kNoActor);
        ASSERT_NE(cycler.actor, host.actor) << "a number aliasing a member";
        handedOut.insert(cycler.actor);
        // Host and cycler fill both places, so the next CheckJoin passes only after this.
        room.RemoveMember(&cycler);
    }
    EXPECT_EQ(handedOut.size(), 65534u) << "every number but the host's and 0, each reused";
    EXPECT_EQ(room.Master(), host.actor);
}

std::vector<std::uint8_t> Tag(std::uint8_t n) { return {n}; }

// Lists the tags still cached, in replay order.
std::vector<std::uint8_t> Replay(const Room& room) {
    std::vector<std::uint8_t> tags;
    Room::CacheSeq cursor = 0;
    while (const CachedEvent* e = room.NextCached(cursor, room.CacheEnd())) tags.push_back(e->packet.front());
    return tags;
}

TEST(Room, RemovingAMemberDropsItsObjectsAndItsCallsOnObjectsAndKeepsTheRestInOrder) {
    Room room("r", "", 8, RoomOptions{}, "", "user:a");
    const ActorNumber a = 1, b = 2;
    // One instantiation can own several views; 1001, the first, stands for the object.
    room.CacheInstantiation(a, {1001, 1002}, Tag(1));
    room.CacheInstantiation(b, {2001}, Tag(2));
    room.CacheRpc(b, 1002, Tag(3)); // b's call on a's object goes with the object
    room.CacheRpc(a, 2001, Tag(4)); // a's call on b's object goes with its sender
    room.CacheRpc(b, 1, Tag(5));    // scene view
    room.CacheRpc(a, 1, Tag(6));    // a felled tree: the shared world stays changed
    room.CacheInstantiation(b, {2002}, Tag(7));
    room.CacheRpc(a, 1001, Tag(8)); // a's call on its own object
    EXPECT_EQ(room.CachedBy(a), 4u);
    EXPECT_EQ(room.CachedBy(b), 4u);

    // Only the object's first view is returned, though 1002 goes too.
    EXPECT_EQ(room.RemoveActor(a), std::vector<ViewId>{1001});
    // Tags 1, 3, 4 and 8 went; 6 stays because it targets scene view 1, not an object of a's.
    EXPECT_EQ(Replay(room), (std::vector<std::uint8_t>{2, 5, 6, 7}));
    EXPECT_FALSE(room.IsLiveView(1002));
    EXPECT_EQ(room.ObjectOwner(2001), b);
    EXPECT_EQ(room.CachedBy(a), 0u) << "what stays is owned by no member";
    EXPECT_EQ(room.CachedBy(b), 3u);

    room.RemoveObject(2001);
    EXPECT_EQ(Replay(room), (std::vector<std::uint8_t>{5, 6, 7}));
    EXPECT_EQ(room.CachedBy(b), 2u);
    EXPECT_EQ(room.ObjectOf(2001), 0u);
}

TEST(Room, AReplayCursorSkipsWhatWasRemovedAndStopsAtItsEnd) {
    Room room("r", "", 8, RoomOptions{}, "", "user:a");
    room.CacheInstantiation(1, {1001}, Tag(1));
    room.CacheInstantiation(1, {1002}, Tag(2));
    // Taken before the third event is cached, so that event lies outside this replay.
    const Room::CacheSeq end = room.CacheEnd();
    room.CacheInstantiation(1, {1003}, Tag(3)); // sent live to the joiner, not replayed
    Room::CacheSeq cursor = 0;
    ASSERT_NE(room.NextCached(cursor, end), nullptr);
    room.RemoveObject(1002);
    EXPECT_EQ(room.NextCached(cursor, end), nullptr);
    // The cursor reaches the end even though the last call found nothing.
    EXPECT_EQ(cursor, end);
}

} // namespace
} // namespace Net
