#include <gtest/gtest.h>

#include <set>

#include "net/server/ClientSession.h"
#include "net/server/Room.h"

namespace Net {
namespace {

TEST(Room, JoinsAreRefusedOnceActorNumbersRunOutRatherThanAliasingAMember) {
    const ServerSettings settings;
    Room room("cycle", "", 2, RoomOptions{}, "", "user:host");
    ClientSession host(nullptr, 1, settings), cycler(nullptr, 2, settings);
    host.actor = room.AddMember(&host);
    std::set<ActorNumber> handedOut{host.actor};
    std::size_t joins = 0;
    while (room.CheckJoin("") == JoinError::None && joins < 70000) {
        cycler.actor = room.AddMember(&cycler);
        ASSERT_NE(cycler.actor, kNoActor);
        ASSERT_TRUE(handedOut.insert(cycler.actor).second) << "actor " << cycler.actor << " handed out twice";
        room.RemoveMember(&cycler);
        ++joins;
    }
    EXPECT_EQ(joins, 65534u) << "every number but the host's and 0 is used once";
    EXPECT_EQ(room.CheckJoin(""), JoinError::Full);
    EXPECT_EQ(room.Master(), host.actor);
}

} // namespace
} // namespace Net
