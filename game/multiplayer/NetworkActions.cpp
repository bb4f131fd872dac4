/*
 * Chooses between the network client and plain engine calls for each request, by asking RoomClient
 * whether this client is in a room. Both ways of creating end in a named object whose listeners
 * have received OnNetworkInstantiate, so callers need not know which one ran.
 */
#include "game/multiplayer/NetworkActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild {
namespace {

Net::NetworkClient* RoomClient() {
    Net::NetworkClient* client = NetworkService::Client();
    // A client that is connected but not in a room counts as none, so objects made in the menu
    // stay local.
    return client && client->InRoom() ? client : nullptr;
}

} // namespace

Engine::GameObject* NetworkInstantiate(const std::string& path, Engine::Vector3 position, Engine::Quaternion rotation,
                                       Net::Values data) {
    if (Net::NetworkClient* client = RoomClient()) {
        const auto info = client->Instantiate(path, position, rotation, 0, std::move(data));
        if (!info) return nullptr;
        // The first view id is the root one, under which NetworkService::CreateObject records the
        // new object.
        NetworkObject* identity = NetworkService::Current()->Find(info->views.front());
        return identity ? &identity->gameObject() : nullptr;
    }
    Engine::GameObject* object = Engine::Templates::Instantiate(path, position, rotation);
    if (!object) return nullptr;
    NetworkService::NameAfterTemplate(*object, path);
    // The local info has no views and no actor and is marked as mine, so a listener must not read
    // views.front() from it without checking.
    const Net::InstantiationInfo info{path, position, rotation, 0, {}, Net::kNoActor, true, std::move(data)};
    for (INetworkInstantiated* listener : object->GetComponentsInChildren<INetworkInstantiated>(true))
        listener->OnNetworkInstantiate(info);
    return object;
}

bool NetworkDestroy(Engine::GameObject& object) {
    const NetworkObject* identity = object.GetComponent<NetworkObject>();
    Net::NetworkClient* client = RoomClient();
    // An object with no identity, with view id 0 or outside a room skips the client and is
    // destroyed locally, which always returns true.
    if (identity && identity->viewId != 0 && client) return client->Destroy(identity->viewId);
    Engine::Object::Destroy(&object);
    return true;
}

bool IsMine(const Engine::GameObject& object) {
    const NetworkObject* identity = object.GetComponent<NetworkObject>();
    return !identity || identity->isMine;
}

} // namespace Emberwild
