#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/PlayerEventHandler.h"
#include "tests/game/multiplayer/RoomFixture.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

// The template's fall settings: an ordinary jump lands at about 6.3 units
// per second and must cost nothing, a fall from a roof must hurt.
TEST_F(RoomFixture, JumpsAreFreeAndFallsFromAHeightHurt) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({50.0f, 1.0f, 50.0f});
    const struct {
        float dropHeight;
        bool jump;
        bool hurts;
    } cases[] = {{0.02f, true, false}, {1.0f, false, false}, {5.0f, false, true}};
    for (const auto& c : cases) {
        GameObject* player = Templates::Instantiate("Player", {0.0f, c.dropHeight, 0.0f}, Quaternion::Identity());
        ASSERT_NE(player, nullptr);
        PlayerEventHandler* hub = player->GetComponent<PlayerEventHandler>();
        Seconds(0.1);
        if (c.jump) {
            Seconds(0.5);
            ASSERT_TRUE(hub->Jump.TryStart());
        }
        Seconds(2.0);
        EXPECT_TRUE(hub->IsGrounded.Get());
        EXPECT_EQ(hub->Health.Get() < 100.0f, c.hurts) << "drop " << c.dropHeight << " jump " << c.jump;
        Object::Destroy(player);
        Seconds(0.1);
    }
}

} // namespace
} // namespace Emberwild::MultiplayerTest
