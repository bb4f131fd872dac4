#pragma once
#include <string_view>
// Binds the multiplayer client to the engine: it dispatches the network at
// the start of every frame, creates the game objects of network
// instantiations from the templates registry, destroys them on network
// destroy and loads the room's scenes. One per world.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "net/client/NetworkClient.h"

namespace Emberwild {

class NetworkObject;

class NetworkService : public Engine::EngineSystem {
public:
    explicit NetworkService(Net::ClientSettings settings = {});
    ~NetworkService() override;

    // The current world's client, or null when the world runs without one.
    static Net::NetworkClient* Client();
    static NetworkService* Current();
    // Names a room object after the last part of its template path ("Placement/Lamp": "Lamp").
    static void NameAfterTemplate(Engine::GameObject& object, std::string_view path);
    Net::NetworkClient& client() { return *m_Client; }

    // The scene object of a view id, or null. Objects this service made are
    // found by their id; others by a scan of the scene, once.
    NetworkObject* Find(Net::ViewId view) const;
    // The live, active objects this service instantiated, in the order they
    // came; the scene's own network objects are not among them.
    std::vector<NetworkObject*> Instantiated() const;

    void BeginFrame() override;

private:
    void CreateObject(const Net::InstantiationInfo& info);
    void DestroyObjects(const std::vector<Net::ViewId>& views);

    std::unique_ptr<Net::NetworkClient> m_Client;
    // A room's every join, leave and teardown looks objects up by view:
    // scanning a scene of thousands of placed pieces each time would stall
    // the frame for seconds.
    mutable std::unordered_map<Net::ViewId, Engine::Ref<NetworkObject>> m_ByView;
    // What CreateObject made, gone ones included until the next prune; the
    // world keeps its pieces here once a second without a scan of the scene.
    mutable std::vector<Engine::Ref<NetworkObject>> m_Instantiated;
    std::size_t m_PruneAt = 64;
};

} // namespace Emberwild
