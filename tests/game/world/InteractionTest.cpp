/*
 * Checks how the player's view ray finds objects, which calls they receive and what the crosshair
 * shows for them. Aim moves the player sideways and steps one frame, in which the ray is cast, so
 * each Aim is one change of target. Probes write their calls to one shared list, which keeps the
 * order across objects. The result of the ray is read from the player's hub, and interaction also
 * goes through the hub.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/world/InteractableObject.h"
#include "game/world/RaycastData.h"
#include "game/world/RaycastManager.h"
#include "game/world/gui/CrosshairManager.h"

using namespace Engine;

namespace Emberwild::WorldTest {
namespace {

// Records the ray's calls; its prompt is its name.
class Probe : public InteractableObject {
public:
    // Must be set before a ray reaches the probe, because the overrides write through it. Target
    // points every probe at the fixture's list.
    std::vector<std::string>* calls = nullptr;
    void OnRaycastStart(PlayerEventHandler&) override { calls->push_back("start " + name()); }
    // Counted apart from the list, so that the updates of each frame do not clutter the order of
    // starts, ends and uses.
    void OnRaycastUpdate(PlayerEventHandler&) override { ++updates; }
    void OnRaycastEnd(PlayerEventHandler&) override { calls->push_back("end " + name()); }
    void OnInteract(PlayerEventHandler&) override { calls->push_back("use " + name()); }
    std::string InteractionPrompt() const override { return name(); }
    bool HidesCrosshair() const override { return true; }
    int updates = 0;
};

class Interaction : public ::testing::Test {
protected:
    Interaction() {
        GameObject* player = GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        ray = player->AddComponent<RaycastManager>();
        // The camera is a child of the player, so moving the hub moves the ray along with it.
        GameObject* eye = GameObject::Create("Camera", &player->transform());
        Camera* camera = eye->AddComponent<Camera>();
        camera->nearClipPlane = 0.01f; // the ray starts on the near plane
        ray->WorldCamera = camera;
        GameController::LocalPlayer = hub;
    }
    // The pointer is shared state and would outlast the hub it points to.
    ~Interaction() override { GameController::LocalPlayer = nullptr; }

    Probe* Target(const char* name, float distance, float x = 0.0f) {
        GameObject* object = GameObject::Create(name);
        // The box is 0.5 deep, so its centre goes 0.25 further back and its front face stands at
        // the given distance.
        object->transform().SetPosition({x, 0.0f, distance + 0.25f});
        object->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        Probe* probe = object->AddComponent<Probe>();
        probe->calls = &calls;
        return probe;
    }
    // Targets stand 5 apart and are 0.5 wide, so a position faces at most one of them. An x of -5
    // faces nothing.
    void Aim(float x) {
        hub->transform().SetPosition({x, 0.0f, 0.0f});
        loop.Step(1);
    }

    // Declared before the physics system, which is added to its world. Both exist before the
    // constructor body creates objects.
    HeadlessLoop loop;
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();
    PlayerEventHandler* hub = nullptr;
    RaycastManager* ray = nullptr;
    std::vector<std::string> calls;
};

// Start needs a previous hit with another object; End needs the ray to hit nothing.
TEST_F(Interaction, StartFollowsAHitOnAnotherObjectAndEndOnlyAMiss) {
    Probe* a = Target("A", 1.0f, 0.0f);
    Probe* b = Target("B", 1.0f, 5.0f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({10.0f, 0.0f, 1.25f});
    wall->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Aim(-5.0f); // nothing
    Aim(0.0f);  // nothing to A: an update, no start
    Aim(0.0f);  // A again: an update
    Aim(5.0f);  // A to B: B starts, A does not end
    Aim(10.0f); // B to a plain wall: nothing ends
    Aim(5.0f);  // the wall to B: B starts again
    Aim(-5.0f); // B to nothing: B ends
    // A is missing from the list because it was reached from nothing, which counts as an update,
    // and left for B, which sends no end.
    EXPECT_EQ(calls, (std::vector<std::string>{"start B", "start B", "end B"}));
    // The first hit from nothing and the repeated aim make two. B is reached twice, both times
    // from another object, so it gets starts and no updates.
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 0);
}

TEST_F(Interaction, ReachIsOnePointFiveUnitsAndCloseIsUnderOne) {
    // The ray starts 0.01 ahead of the player. Both distances lie 0.1 from their limits, so that
    // offset cannot change the result.
    Target("Far", 1.6f, 0.0f);
    Target("Near", 0.9f, 5.0f);
    Aim(0.0f);
    EXPECT_FALSE(hub->RaycastData.Get()) << "1.6 units is out of reach";
    Aim(5.0f);
    ASSERT_TRUE(hub->RaycastData.Get());
    EXPECT_TRUE(hub->IsCloseToAnObject.Get());
}

TEST_F(Interaction, ADisabledInteractableIsHitButNotUsable) {
    Probe* probe = Target("Off", 1.0f);
    // The collider stays active and still stops the ray, so the hit is reported; what goes is the
    // use of the object.
    probe->SetEnabled(false);
    Aim(0.0f);
    ASSERT_TRUE(hub->RaycastData.Get());
    EXPECT_FALSE(hub->RaycastData.Get()->ObjectIsInteractable());
    hub->InteractOnce.Try();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Interaction, ADestroyedTargetGetsNoEndAndInteractUsesTheAimedObject) {
    Probe* probe = Target("Box", 1.0f);
    // Coming from nothing this is an update, which is why the list below has no start before the
    // use.
    Aim(0.0f);
    hub->InteractOnce.Try();
    Object::Destroy(&probe->gameObject());
    // The object goes in these frames, and the ray is cast again with nothing there to hit.
    loop.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"use Box"}));
    EXPECT_FALSE(hub->RaycastData.Get());
}

TEST_F(Interaction, ThePromptShowsWhatIsAimedAtAndHidesTheCrosshair) {
    GameObject* screen = GameObject::Create("Screen");
    auto* crosshair = screen->AddComponent<GUISystem::CrosshairManager>();
    GameObject* promptObject = GameObject::Create("Prompt", &screen->transform());
    Text* prompt = promptObject->AddComponent<Text>();
    crosshair->m_GrabMessageRoot = promptObject;
    crosshair->m_GrabMessageText = prompt;
    crosshair->m_DefaultCrosshair.m_Image = GameObject::Create("Dot", &screen->transform())->AddComponent<Image>();
    loop.Step(1);
    // Done before the target appears, so the crosshair sees the change from nothing to a hit.
    crosshair->SetPlayer();
    Target("Stones x 5", 1.0f);
    Aim(0.0f);
    EXPECT_EQ(prompt->text, "Stones x 5");
    EXPECT_TRUE(promptObject->activeSelf());
    // Probe asks for the crosshair to be hidden, and the miss below has to bring it back.
    EXPECT_FALSE(crosshair->crosshairShown());
    Aim(-5.0f);
    EXPECT_FALSE(promptObject->activeSelf());
    EXPECT_TRUE(crosshair->crosshairShown());
}

} // namespace
} // namespace Emberwild::WorldTest
