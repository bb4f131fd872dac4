/*
 * Drives one wooden door through its swing. The fixture places the piece directly and runs a
 * frame; the tests then toggle it by interaction or by RPC, run frames and read the leaf's angle,
 * the collider and the prompt.
 */
#include "tests/game/building/BuildingFixture.h"

using namespace Engine;

namespace Emberwild::BuildingTest {
namespace {

struct Doors : BuildingFixture {
    Building::Door* door = nullptr;
    Doors() {
        Building::BuildingPiece* piece = PlaceDirect("Wooden Door", {0, 0, 3});
        door = piece->GetComponentInChildren<Building::Door>();
        Frames(1);
    }
    // Unsigned angle from the closed pose, so it tells how far the leaf has turned but not to
    // which side.
    float Turned() const { return Quaternion::Angle(door->m_Model->localRotation(), Quaternion::Identity()); }
};

TEST_F(Doors, InteractingSwingsTheLeafWithItsColliderOffAndWaitsOutTheCooldown) {
    door->OnInteract(*hub);
    EXPECT_TRUE(door->Open());
    EXPECT_FALSE(door->m_Collider->enabled()) << "off while it turns";
    EXPECT_EQ(door->InteractionPrompt(), "Close the door");
    Frames(90);
    EXPECT_NEAR(Turned(), 95.0f, 0.6f);
    EXPECT_TRUE(door->m_Collider->enabled());
    door->OnInteract(*hub);
    door->OnInteract(*hub); // within the cooldown
    Frames(90);
    // Had the repeated call counted, the door would have toggled twice and ended open.
    EXPECT_FALSE(door->Open());
    EXPECT_LT(Turned(), 0.6f);
    EXPECT_EQ(door->InteractionPrompt(), "Open the door");
}

TEST_F(Doors, AStoppedAnimationSnapsInsteadOfLeavingTheColliderOff) {
    door->m_AnimationSpeed = 0.0f;
    door->OnInteract(*hub);
    Frames(1);
    EXPECT_NEAR(Turned(), 95.0f, 0.1f);
    EXPECT_TRUE(door->m_Collider->enabled());
}

TEST_F(Doors, ALateJoinerEndsInTheOwnersStateAndBadCallsAreRefused) {
    door->InteractRPC({false}, {2, 0}); // the owner's door is open: the reply carries "not open"
    Frames(90);
    EXPECT_TRUE(door->Open());
    // An int is refused rather than converted to a bool, so the door keeps its state.
    door->InteractRPC({std::int32_t{1}}, {2, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Door] - InteractRPC from actor 2 refused: not one bool"));
    EXPECT_TRUE(door->Open());
}

} // namespace
} // namespace Emberwild::BuildingTest
