/*
 * Builds a whole building scene in one constructor, in an order where later parts lean on earlier
 * ones: item database, room, templates, terrain, inventory, player, then the builders. A test acts
 * by setting values on the player hub, through Hold and Choose, turns the view with LookAt and
 * lets time pass with Frames. It reads the result through Preview, Placed and Count.
 * GameController's static fields are shared with the game code, so two fixtures must not live at
 * once.
 */
#pragma once
// A headless map in an offline room: flat terrain, the real building
// templates and item database, the inventory screen, a player hub with a
// camera at eye height, and the "Building" object with both builders bound
// to it. The player stands at the origin facing +Z.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "content/building/BuildingTemplates.h"
#include "content/items/ShippedItemDatabase.h"
#include "content/screens/InventoryScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/view/Camera.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/Door.h"
#include "game/building/PlacedPiece.h"
#include "game/building/PlayerBuilder.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild::BuildingTest {

class BuildingFixture : public ::testing::Test {
protected:
    static constexpr float kEye = 1.7f;

    BuildingFixture() {
        // Loaded once for the whole test run and shared by the fixtures; it is const, so one test
        // can't change it for the next.
        static const std::shared_ptr<const ItemDatabase> database = Content::LoadShippedItemDatabase();
        db = database;
        GameController::ItemDatabase = db;
        client().SetAuthValues({.userId = "builder-1"});
        client().SetOfflineMode(true);
        client().CreateRoom("Workshop", {});
        // Must run before Template is used, since that looks pieces up among the registered
        // templates.
        Content::RegisterBuildingTemplates(*db);
        MakeTerrain();
        inventory = Content::InventoryScreen::CreateController(Content::InventoryScreen::Build({.Database = db}));
        GameObject* notices = Engine::GameObject::Create("Notices");
        messages = notices->AddComponent<MessageDisplayer>();
        MakePlayer();
        MakeBuilders();
        // One frame passes before the test body, so the new components have had their first step.
        loop.Step(1, kFrame);
    }
    ~BuildingFixture() override {
        // The static pointer outlives the fixture while the hub goes with the loop's world, so it
        // is cleared to keep the next test from seeing a dead player.
        GameController::LocalPlayer = nullptr;
        if (HasFailure())
            for (const Engine::LogEntry& e : log.entries()) std::cerr << "log: " << e.text << "\n";
    }

    using GameObject = Engine::GameObject;
    using Vector3 = Engine::Vector3;
    static constexpr double kFrame = 1.0 / 60.0;

    Net::NetworkClient& client() { return network.client(); }
    void Frames(int n = 1) { loop.Step(n, kFrame); }

    // Turns the player (yaw) and the camera (pitch) so the view centre meets `point`.
    void LookAt(Vector3 point) {
        const Vector3 eye = player->transform().position() + Vector3{0, kEye, 0};
        const Vector3 d = point - eye;
        // Yaw 0 faces +Z, so x comes first in atan2: a point at x = 5, z = 5 gives 45 degrees.
        // Looking up is a negative pitch, hence the minus: a point 2 ahead and 2 above the eye
        // gives -45.
        const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f;
        player->transform().SetEulerAngles({0, yaw, 0});
        // The camera is a child of the player and already turns with the yaw, so only the pitch is
        // set, as a local angle.
        camera->transform().SetLocalEulerAngles({pitch, 0, 0});
    }

    std::shared_ptr<SavableItem> Item(const std::string& name, int amount = 1) {
        ItemDataPtr data;
        // EXPECT does not stop the test: an unknown name is recorded as a failure and the item is
        // still made, without its data.
        EXPECT_TRUE(db->FindItemByName(name, data)) << name;
        return std::make_shared<SavableItem>(data, amount);
    }
    void Give(const std::string& name, int amount) {
        int added = 0;
        // The amount really added is dropped, so a test that needs all of it to fit should check
        // Count.
        inventory->AddItemToCollection(name, amount, "Inventory", added);
    }
    int Count(const std::string& name) const { return inventory->GetItemCount(name); }
    void Hold(const std::string& name, int amount = 1) { hub->EquippedItem.Set(Item(name, amount)); }
    Building::BuildingPiece* Template(const std::string& name) const {
        // Returns the shared template itself and not a copy, so changing it would change what
        // later placements start from.
        return Building::PlacementRequests::PieceAt("Placement/" + name);
    }
    // Holds the hammer and chooses a piece, as the building screen does.
    void Choose(const std::string& piece) {
        Hold("Building Hammer");
        hub->SelectedBuildable.Set(Template(piece));
        // Set last, when the tool and the piece it should show are already in place.
        hub->CanShowObjectPreview.Set(true);
    }
    // An empty name returns all placed pieces. With a name, each PlacedPiece must have a
    // BuildingPiece on the same object, as its result is used unchecked.
    std::vector<Building::PlacedPiece*> Placed(const std::string& name = {}) const {
        std::vector<Building::PlacedPiece*> out;
        for (Building::PlacedPiece* p : GameObject::FindObjectsOfType<Building::PlacedPiece>())
            if (name.empty() || p->GetComponent<Building::BuildingPiece>()->Name() == name) out.push_back(p);
        return out;
    }
    // Places a piece as the master does, bypassing the preview.
    Building::BuildingPiece* PlaceDirect(const std::string& name, Vector3 position, float yaw = 0) {
        return helpers->PlacePiece(*Template(name), position, Engine::Quaternion::Euler(0, yaw, 0), std::nullopt);
    }
    Building::BuildingPiece* Preview() const { return helpers->CurrentPreviewPiece(); }
    // Needs a current preview; check Preview() for null first.
    Vector3 PreviewPosition() const { return helpers->Preview()->transform().position(); }

    // Declared first so that it catches messages from the setup of the loop and its systems, and
    // is still there when they are torn down.
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    // These references point into the loop's world, so they must be declared after loop.
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    std::shared_ptr<const ItemDatabase> db;
    InventoryController* inventory = nullptr;
    MessageDisplayer* messages = nullptr;
    PlayerEventHandler* hub = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* buildings = nullptr;
    Building::BuildingHelpers* helpers = nullptr;
    Building::PlayerBuilder* builder = nullptr;

private:
    // Flat at height 0 up to x = 20, then a gentle slope (1 in 10) up to x = 30, then a steep one (6 in 10).
    void MakeTerrain() {
        // 65 samples span 64 gaps over 128 units, so neighbouring samples are 2 apart.
        auto data = std::make_shared<Engine::TerrainData>(65, Vector3{128, 32, 128});
        std::vector<float> h(65 * 65);
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x) {
                // Both bends fall on a sample: x = 42 gives 20 and x = 47 gives 30, so each slope
                // begins exactly there. The far edge at 64 reaches 1 + 0.6 * 34 = 21.4, below the
                // limit of 32.
                const float wx = -64.0f + 2.0f * static_cast<float>(x);
                const float height = wx <= 20.0f   ? 0.0f
                                     : wx <= 30.0f ? 0.1f * (wx - 20.0f)
                                                   : 1.0f + 0.6f * (wx - 30.0f);
                // Stored row by row along z, as a fraction of the full height of 32: the height 1
                // at x = 30 becomes 0.03125.
                h[static_cast<std::size_t>(z * 65 + x)] = height / 32.0f;
            }
        data->SetHeights(h);
        GameObject* ground = GameObject::Create("Terrain");
        // The terrain extends from its corner, so this shift puts its middle under the player at
        // the origin.
        ground->transform().SetPosition({-64, 0, -64});
        ground->AddComponent<Engine::Terrain>(data);
        ground->AddComponent<Engine::TerrainCollider>();
    }
    void MakePlayer() {
        player = GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        camera = GameObject::Create("WorldCamera", &player->transform());
        camera->SetTag("MainCamera");
        camera->transform().SetLocalPosition({0, kEye, 0});
        camera->AddComponent<Engine::Camera>();
        GameController::LocalPlayer = hub;
        GameController::WorldCamera = camera;
    }
    void MakeBuilders() {
        buildings = GameObject::Create("Buildings");
        GameObject* building = GameObject::Create("Building");
        helpers = building->AddComponent<Building::BuildingHelpers>();
        helpers->m_FreePlacementMask = Engine::Physics::DefaultRaycastLayers;
        helpers->buildingsParent = &buildings->transform();
        builder = building->AddComponent<Building::PlayerBuilder>();
        builder->m_BuildingHelpers = helpers;
        builder->m_AudioSource = building->AddComponent<Engine::AudioSource>();
        // Comes last, after the player exists and the helpers and audio source are assigned.
        builder->SetPlayer();
    }
};

} // namespace Emberwild::BuildingTest
