/*
 * Connects the network client's callbacks to the engine's objects and scenes. BeginFrame
 * dispatches the network; an instantiation becomes a template copy with a filled-in NetworkObject,
 * and a destroy finds that object again by its view id. Two records serve the lookups: a map from
 * view id to object, and a list of what was instantiated, in order. Both hold Refs that may have
 * gone empty, so each is checked when read and tidied along the way.
 */
#include "game/multiplayer/NetworkService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/multiplayer/NetworkObject.h"

using namespace Engine;

namespace Emberwild {

NetworkService::NetworkService(Net::ClientSettings settings)
    : m_Client(std::make_unique<Net::NetworkClient>(std::move(settings))) {
    // The callbacks capture a bare this, which holds because the client is a member and does not
    // outlive the service.
    m_Client->SetInstantiateFactory([this](const Net::InstantiationInfo& info) { CreateObject(info); });
    m_Client->SetDestroyHandler([this](const std::vector<Net::ViewId>& views) { DestroyObjects(views); });
    m_Client->SetLevelLoader([](std::int32_t scene) { SceneManager::LoadScene(scene); });
}

NetworkService::~NetworkService() = default;

NetworkService* NetworkService::Current() { return World::Get<NetworkService>(); }

Net::NetworkClient* NetworkService::Client() {
    NetworkService* service = Current();
    return service ? service->m_Client.get() : nullptr;
}

void NetworkService::BeginFrame() { m_Client->DispatchFrame(); }

NetworkObject* NetworkService::Find(Net::ViewId view) const {
    if (const auto it = m_ByView.find(view); it != m_ByView.end()) {
        // The id is compared as well as the Ref, because viewId is a public field and may have
        // changed since the entry was stored.
        if (NetworkObject* known = it->second.Get(); known && known->viewId == view) return known;
        m_ByView.erase(it); // gone, or given another id since
    }
    // A hit is stored for the next call but a miss is not, so asking for an id that no object has
    // scans the scene each time.
    for (NetworkObject* object : GameObject::FindObjectsOfType<NetworkObject>(true))
        if (object->viewId == view) {
            m_ByView[view] = object;
            return object;
        }
    return nullptr;
}

std::vector<NetworkObject*> NetworkService::Instantiated() const {
    // Pruning inside a const method is why the list is mutable. Inactive objects are left out of
    // the result but stay in the list, so they return once active again.
    std::erase_if(m_Instantiated, [](const Ref<NetworkObject>& object) { return !object; });
    std::vector<NetworkObject*> live;
    live.reserve(m_Instantiated.size());
    for (const Ref<NetworkObject>& object : m_Instantiated)
        if (object->gameObject().activeInHierarchy()) live.push_back(object.Get());
    return live;
}

void NetworkService::NameAfterTemplate(GameObject& object, std::string_view path) {
    // A copy of a template object would read "<name>(Clone)", a builder's
    // object its own name: every room object is named after its path instead.
    const auto slash = path.rfind('/');
    // In "Placement/Lamp" the slash is at 9, so substr(10) gives "Lamp"; a path without a slash is
    // used whole.
    object.SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
}

void NetworkService::CreateObject(const Net::InstantiationInfo& info) {
    // Creatures are the master's to spawn and run; one from anyone else is a forgery.
    if (info.path.starts_with("Animals/") && !info.isMine && info.owner != m_Client->MasterActor()) {
        Log::Warning("[NetworkService] - Refused '" + info.path + "' from actor " + std::to_string(info.owner) +
                     ": only the room's master spawns creatures");
        return;
    }
    GameObject* object = Templates::Instantiate(info.path, info.position, info.rotation);
    if (!object) return; // the registry logged the unknown path
    NameAfterTemplate(*object, info.path);
    NetworkObject* identity = object->GetComponent<NetworkObject>();
    if (!identity) identity = object->AddComponent<NetworkObject>();
    // The identity must be complete before the listeners run at the end, since they reach their
    // view through viewId and read owner and isMine.
    identity->viewId = info.views.front();
    identity->owner = info.owner;
    identity->isMine = info.isMine;
    identity->path = info.path;
    m_ByView[identity->viewId] = identity;
    // A guest never asks for the list: the gone are dropped as it grows.
    if (m_Instantiated.size() >= m_PruneAt) {
        std::erase_if(m_Instantiated, [](const Ref<NetworkObject>& known) { return !known; });
        // The next prune waits until the list has doubled, which keeps the average cost per object
        // small: 100 left sets the limit to 200, while 10 left keeps it at 64.
        m_PruneAt = std::max<std::size_t>(64, 2 * m_Instantiated.size());
    }
    m_Instantiated.emplace_back(identity);
    for (INetworkInstantiated* listener : object->GetComponentsInChildren<INetworkInstantiated>(true))
        listener->OnNetworkInstantiate(info);
}

void NetworkService::DestroyObjects(const std::vector<Net::ViewId>& views) {
    if (views.empty()) return;
    // Only the first id, the root's, is looked up, and its whole game object goes. An id with no
    // object is ignored.
    if (NetworkObject* object = Find(views.front())) Object::Destroy(&object->gameObject());
}

} // namespace Emberwild
