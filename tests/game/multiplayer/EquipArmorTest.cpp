#include "engine/core/LogCapture.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/PlayerManager.h"
#include "tests/game/multiplayer/RoomFixture.h"

namespace Emberwild::MultiplayerTest {
namespace {

// A worn piece arrives from the character's owner only, as an int and a bool within the body's pieces.
TEST_F(RoomFixture, EquipArmorRPCIsTakenFromTheOwnerOnlyWithAnIndexInRange) {
    ASSERT_TRUE(client().SetOfflineMode(true));
    ASSERT_TRUE(client().CreateRoom("armour", {}));
    Seconds(0.1);
    ASSERT_TRUE(client().InRoom());
    const auto info = client().Instantiate("Player", {}, Engine::Quaternion::Identity(), 0);
    ASSERT_TRUE(info);
    Seconds(0.1);
    NetworkObject* identity = network.Find(info->views.front());
    ASSERT_NE(identity, nullptr);
    PlayerManager* manager = identity->GetComponent<PlayerManager>();
    Net::NetworkView* view = identity->View();
    ASSERT_TRUE(manager && view);
    EXPECT_TRUE(manager->IsWorn(11)) << "the underwear is worn from the start";
    // The calls change the copies others hold of a character: play this one as another player's copy.
    identity->isMine = false;
    const Net::ActorNumber owner = identity->owner;
    const auto other = static_cast<Net::ActorNumber>(owner + 1);
    struct Case {
        Net::Values args;
        Net::ActorNumber sender;
        bool applied;
    };
    const Case cases[] = {
        {{Net::Value(std::int32_t{1}), Net::Value(true)}, owner, true},
        {{Net::Value(std::int32_t{2}), Net::Value(true)}, other, false},  // forged: not the owner
        {{Net::Value(std::int32_t{12}), Net::Value(true)}, owner, false}, // past the 12 pieces
        {{Net::Value(std::int32_t{-1}), Net::Value(true)}, owner, false},
        {{Net::Value(3.0f), Net::Value(true)}, owner, false}, // not an int
        {{Net::Value(std::int32_t{3})}, owner, false},        // no flag
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        const std::vector<bool> before = manager->equipmentID;
        view->InvokeRpc("EquipArmorRPC", c.args, {c.sender, view->Id()});
        EXPECT_EQ(manager->equipmentID != before, c.applied);
        bool warned = false;
        for (const auto& entry : log.entries())
            warned |= entry.level == Engine::LogLevel::Warning && entry.text.find("EquipArmorRPC") != std::string::npos;
        EXPECT_EQ(warned, !c.applied);
    }
    EXPECT_TRUE(manager->IsWorn(1));
}

} // namespace
} // namespace Emberwild::MultiplayerTest
