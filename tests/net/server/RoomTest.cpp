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

TEST(Room, ALeaversBufferedCallsOnSceneViewsStayButThoseOnObjectsGo) {
    const ServerSettings settings;
    Room room("forest", "", 4, RoomOptions{}, "", "user:host");
    ClientSession host(nullptr, 1, settings), leaver(nullptr, 2, settings);
    host.actor = room.AddMember(&host);
    leaver.actor = room.AddMember(&leaver);
    const ViewId hostObject = static_cast<ViewId>(host.actor) * kViewIdsPerActor + 1;
    room.CacheInstantiation(host.actor, {hostObject}, {});
    room.CacheRpc(leaver.actor, 3, {1}); // a felled tree
    room.CacheRpc(leaver.actor, hostObject, {2});
    room.CacheRpc(host.actor, 4, {3});
    room.RemoveMember(&leaver);
    room.RemoveActor(leaver.actor);
    std::vector<ViewId> views;
    for (const CachedEvent& e : room.Cache()) views.push_back(e.view);
    EXPECT_EQ(views, (std::vector<ViewId>{hostObject, 3, 4}));
}

} // namespace
} // namespace Net
