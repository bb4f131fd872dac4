/*
 * Plays the game with no server, from the menu's Play call through an offline room to the map with
 * a spawned character, and back to the menu. Two small scenes are registered by index, the menu as
 * 0 and the map as 1, and a test loads one, steps time in fixed frames and then reads the client,
 * the log and the scene. The map's room controller needs its camera and spawn point assigned as
 * the scene is built. One further test uses the plain room fixture to check how the connector is
 * found and when it takes new login data.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/RoomGameController.h"
#include "game/multiplayer/SpawnPoint.h"
#include "game/player/MouseLook.h"
#include "tests/game/multiplayer/RoomFixture.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

constexpr Vector3 kMarker{10.0f, 2.0f, -4.0f};

class PlayAlone : public RoomFixture {
protected:
    PlayAlone() {
        // The builder runs when scene 0 is loaded, so menu and terms stay null until a test has
        // loaded that scene.
        SceneManager::RegisterScene(0, [this] {
            GameObject* menuObject = GameObject::Create("Menu");
            menu = menuObject->AddComponent<MenuManager>();
            terms = GameObject::Create("Terms");
            terms->SetActive(false);
            menu->termsPrivacyWindow = terms;
        });
        SceneManager::RegisterScene(1, [] {
            GameObject* camera = GameObject::Create("WorldCamera");
            camera->AddComponent<Camera>();
            GameObject* ground = GameObject::Create("Ground");
            // The box is 1 unit thick and its centre is put 0.5 below the marker, at y 1.5, so its
            // top lies at 2.0 and a character standing on it is at the marker's height.
            ground->transform().SetPosition(kMarker - Vector3{0.0f, 0.5f, 0.0f});
            ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
            GameObject* marker = GameObject::Create("SpawnPoint");
            marker->transform().SetPosition(kMarker);
            GameObject* controller = GameObject::Create("GameController");
            RoomGameController* room = controller->AddComponent<RoomGameController>();
            room->m_WorldCamera = camera;
            room->m_SpawnPoint = {marker->AddComponent<SpawnPoint>()};
        });
        // Stored preferences can outlive a test; an acceptance left over would keep the terms
        // window closed where the first test expects it open.
        PlayerPrefs::DeleteKey("terms_accepted");
    }
    // The local player is static state, so it is cleared here to keep the next test from starting
    // with this test's character.
    ~PlayAlone() override { GameController::LocalPlayer = nullptr; }

    MenuManager* menu = nullptr;
    GameObject* terms = nullptr;
};

TEST_F(PlayAlone, TheOfflineRoomComesTwoSecondsLaterAndLoadsTheMapWithTheLocalPlayer) {
    loop.world().LoadSceneNow(0);
    Seconds(0.1);
    EXPECT_TRUE(terms->activeSelf()) << "the terms window until accepted";
    menu->Play();
    // Offline mode is on as soon as Play has run, but the room must still be missing just short of
    // two seconds.
    Seconds(1.9);
    EXPECT_FALSE(client().InRoom());
    EXPECT_TRUE(client().OfflineMode());
    Time::SetTimeScale(0.5f); // a pause left over must not survive the map load
    // The join is now due by either clock: 1.9 + 0.3 = 2.2 s unscaled, or 1.9 + 0.3 * 0.5 = 2.05 s
    // at the halved time scale.
    Seconds(0.3);
    ASSERT_TRUE(client().InRoom());
    Seconds(0.5);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnJoinedRoom. Loading map: offline room"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnLevelWasLoaded: Map"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SpawnPlayer: Player"));

    PlayerEventHandler* local = GameController::LocalPlayer.Get();
    ASSERT_NE(local, nullptr);
    const Vector3 p = local->transform().position();
    // Only the distance along the ground counts here; the height has its own, tighter check below.
    EXPECT_LE(std::hypot(p.x - kMarker.x, p.z - kMarker.z), 1.0f) << "within the spawn radius";
    EXPECT_NEAR(p.y, kMarker.y, 0.1f) << "at the marker's height, standing";
    const PlayerManager* manager = local->GetComponent<PlayerManager>();
    ASSERT_TRUE(manager && manager->mouseLook);
    EXPECT_TRUE(manager->mouseLook->gameObject().activeInHierarchy())
        << "owner-only parts come alive on the owner's copy";
    // The map's camera hangs under the local character, so whatever removes that character has to
    // detach the camera first.
    EXPECT_EQ(GameObject::Find("WorldCamera")->transform().parent(), manager->worldCameraRoot.Get());
    ASSERT_NE(MultiplayerConnector::Instance(), nullptr);
    EXPECT_TRUE(MultiplayerConnector::Instance()->gameObject().isPersistent());
}

TEST_F(PlayAlone, LeavingTheRoomReturnsToTheMenuAndRespawnKeepsTheWorldCamera) {
    loop.world().LoadSceneNow(0);
    Seconds(0.1);
    menu->Play();
    // Long enough for the two-second delay, the map load and the first spawn.
    Seconds(3.0);
    auto* room = GameObject::FindObjectOfType<RoomGameController>();
    ASSERT_NE(room, nullptr);
    // Kept only to compare addresses; it must not be dereferenced once Respawn has replaced the
    // character.
    GameObject* first = room->player();
    room->Respawn();
    Seconds(0.1);
    EXPECT_NE(room->player(), first);
    EXPECT_TRUE(GameObject::Find("WorldCamera")) << "the camera outlives the character it was attached to";
    client().LeaveRoom();
    Seconds(0.2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnLeftRoom"));
}

TEST_F(PlayAlone, AcceptedTermsStayAccepted) {
    // Has to come after the fixture's constructor, which deletes the key, and before the load,
    // since the menu scene is checked right after it starts.
    PlayerPrefs::SetInt("terms_accepted", 1);
    loop.world().LoadSceneNow(0);
    Seconds(0.1);
    EXPECT_FALSE(terms->activeSelf());
}

TEST_F(PlayAlone, TheMapWithoutAConnectionGoesBackToTheMenu) {
    // The map is entered directly, with no Play and so no room, and has to hand control back to
    // scene 0 by itself.
    loop.world().LoadSceneNow(1);
    Seconds(0.1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

TEST_F(RoomFixture, TheConnectorAdoptsAnObjectOfItsNameAndKeepsAuthUnlessBothPartsAreGiven) {
    // Created before the first Instance call, so that call finds an object to adopt instead of
    // having to make one.
    GameObject* existing = GameObject::Create("MultiplayerConnector");
    MultiplayerConnector* connector = MultiplayerConnector::Instance();
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(&connector->gameObject(), existing);
    EXPECT_EQ(MultiplayerConnector::Instance(), connector);
    EXPECT_EQ(MultiplayerConnector::Lobby().name, "EmberwildLobby");

    // Half a pair, from either side, must leave the login data as it was.
    MultiplayerConnector::ApplyPlayFabAuth("", "token");
    MultiplayerConnector::ApplyPlayFabAuth("id", "");
    EXPECT_EQ(client().GetAuthValues().type, Net::AuthType::None);
    MultiplayerConnector::ApplyPlayFabAuth("id", "token");
    EXPECT_EQ(client().GetAuthValues().type, Net::AuthType::Custom);
    EXPECT_EQ(client().GetAuthValues().parameters.at("token"), "token");

    client().SetOfflineMode(true);
    // The source offers another id, so a Connect that asked for fresh login data would show up as
    // a user id other than "id".
    MultiplayerConnector::SetAccountTokenSource([] { return std::pair<std::string, std::string>{"other", "fresh"}; });
    connector->Connect(); // already connected (offline): nothing changes
    EXPECT_EQ(client().GetAuthValues().userId, "id");
    EXPECT_FALSE(log.Contains(LogLevel::Info, "ConnectUsingSettings"));
    // The source is set through a static call and would otherwise stay in place for later tests.
    MultiplayerConnector::SetAccountTokenSource(nullptr);
    Object::Destroy(existing);
    loop.Step(1);
}

} // namespace
} // namespace Emberwild::MultiplayerTest
