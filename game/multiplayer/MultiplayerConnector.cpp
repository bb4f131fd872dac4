/*
 * Keeps one connector object alive across scenes and drives the network client through it. A
 * connect first passes PrepareConnect, which refuses a missing or connected client and hands over
 * the account's id and token, and only then opens the connection. The client reports back through
 * the listener callbacks, which load scenes or log, while a scene-loaded hook resets the message
 * queue and time scale. Two flags record whether the listener and the hook are registered, so each
 * is added once and removed only if it was added.
 */
#include "game/multiplayer/MultiplayerConnector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/multiplayer/NetworkService.h"
#include "net/client/DisconnectCause.h"

using namespace Engine;

namespace Emberwild {
namespace {

std::string SceneName(int index) {
    switch (index) {
    case 0: return "MainMenu";
    case 1: return "Map";
    case 2: return "ServerList";
    default: return "Scene " + std::to_string(index);
    }
}

} // namespace

MultiplayerConnector* MultiplayerConnector::Instance() {
    if (!s_Instance) CreateInstance();
    return s_Instance.Get();
}

void MultiplayerConnector::CreateInstance() {
    if (s_Instance) return;
    // An object of this name already in the scene is reused, and so is a connector already on it;
    // each is created only when it is not found.
    GameObject* object = GameObject::Find("MultiplayerConnector");
    if (!object) object = GameObject::Create("MultiplayerConnector");
    MultiplayerConnector* connector = object->GetComponent<MultiplayerConnector>();
    if (!connector) connector = object->AddComponent<MultiplayerConnector>();
    s_Instance = connector;
}

const TypedLobby& MultiplayerConnector::Lobby() {
    static const TypedLobby lobby{"EmberwildLobby", 0};
    return lobby;
}

void MultiplayerConnector::ApplyPlayFabAuth(const std::string& playFabId, const std::string& photonToken) {
    Net::NetworkClient* client = NetworkService::Client();
    // Both parts are required. With either one empty the client keeps whatever auth values it had.
    if (!client || playFabId.empty() || photonToken.empty()) return;
    client->SetAuthValues({Net::AuthType::Custom, playFabId, {{"username", playFabId}, {"token", photonToken}}});
}

void MultiplayerConnector::ApplyPlayFabAuthFromManager() {
    // Calling an empty std::function throws, so a game with no account source set leaves here and
    // connects without these values.
    if (!s_AccountToken) return;
    const auto [id, token] = s_AccountToken();
    if (!token.empty()) ApplyPlayFabAuth(id, token);
}

bool MultiplayerConnector::PrepareConnect() {
    Net::NetworkClient* client = NetworkService::Client();
    // A second Connect while connected ends here, before the auth values or the scene setting are
    // touched.
    if (!client || client->IsConnected()) return false;
    // Both settings are made before the caller opens the connection, so they are in place when it
    // starts.
    ApplyPlayFabAuthFromManager();
    client->SetAutomaticallySyncScene(true);
    return true;
}

void MultiplayerConnector::Connect() {
    if (!PrepareConnect()) return;
    Log::Info("ConnectUsingSettings");
    NetworkService::Client()->ConnectUsingSettings();
}

void MultiplayerConnector::Connect(const std::string& region) {
    if (!PrepareConnect()) return;
    Log::Info("ConnectToRegion " + region);
    NetworkService::Client()->ConnectToRegion(region);
}

void MultiplayerConnector::Disconnect() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && client->IsConnected()) client->Disconnect();
}

void MultiplayerConnector::Start() {
    GameObject::DontDestroyOnLoad(&gameObject());
    // The hook outlives single scenes together with this object, so it is added once and taken off
    // in OnDestroy rather than in OnDisable.
    if (!m_HookRegistered) {
        SceneManager::sceneLoaded().Add(Engine::Delegate<void(int)>(this, &MultiplayerConnector::OnSceneLoaded));
        m_HookRegistered = true;
    }
}

void MultiplayerConnector::OnEnable() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && !m_Listening) {
        client->AddListener(this);
        m_Listening = true;
    }
}

void MultiplayerConnector::OnDisable() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_Listening) client->RemoveListener(this);
    // Cleared even when the client is already gone, so that a later OnEnable registers with
    // whichever client exists then.
    m_Listening = false;
}

void MultiplayerConnector::OnDestroy() {
    if (m_HookRegistered)
        SceneManager::sceneLoaded().Remove(Engine::Delegate<void(int)>(this, &MultiplayerConnector::OnSceneLoaded));
    // Only the registered instance clears the pointer; destroying a second connector leaves the
    // first one in use.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void MultiplayerConnector::OnCreatedRoom() { Log::Info("OnCreatedRoom"); }

void MultiplayerConnector::OnJoinedRoom() {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    // Only the master asks for the map. The others just log their current scene, since
    // PrepareConnect has turned on scene syncing for them.
    if (client->IsMasterClient()) {
        Log::Info("OnJoinedRoom. Loading map: " + (client->Room() ? client->Room()->name : std::string{}));
        client->LoadLevel(kMapScene);
    } else {
        Log::Info("OnJoinedRoom. LoadedLevel: " + SceneName(SceneManager::activeSceneIndex()));
    }
}

void MultiplayerConnector::OnDisconnected(Net::DisconnectCause cause, const std::string&) {
    Log::Warning(std::string("OnDisconnected: ") + Net::DisconnectCauseName(cause));
}

void MultiplayerConnector::OnLeftRoom() {
    Log::Info("OnLeftRoom");
    SceneManager::LoadScene(kMenuScene);
}

void MultiplayerConnector::OnSceneLoaded(int buildIndex) {
    Log::Info("OnLevelWasLoaded: " + SceneName(buildIndex));
    // Runs after every scene load, whoever asked for it, so a queue stopped or a time scale
    // changed before the load does not carry over into the new scene.
    if (Net::NetworkClient* client = NetworkService::Client()) client->SetMessageQueueRunning(true);
    Time::SetTimeScale(1.0f);
}

} // namespace Emberwild
