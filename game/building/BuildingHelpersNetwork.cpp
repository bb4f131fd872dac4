// BuildingHelpers: placing through the room's master.
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/BuildingPiece.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::Building {
namespace {

std::string LocalUserId(const Net::NetworkClient& client) { return client.GetAuthValues().userId; }

// Empty when the room doesn't know the actor, for instance because it has left.
std::string UserIdOf(const Net::NetworkClient& client, Net::ActorNumber actor) {
    const std::optional<Net::Player> player = client.PlayerByActor(actor);
    return player ? player->userId : std::string{};
}

// Accepts exactly a string, a Vector3 and a Quaternion in the order PlacePiece sends them. Get
// yields null for a value of another type, so a malformed request ends as nullopt and is never
// dereferenced.
std::optional<PieceRequest> ReadRequest(const Net::Values& args) {
    if (args.size() != 3) return std::nullopt;
    const std::string* path = args[0].Get<std::string>();
    const Vector3* position = args[1].Get<Vector3>();
    const Quaternion* rotation = args[2].Get<Quaternion>();
    if (!path || !position || !rotation) return std::nullopt;
    return PieceRequest{*path, *position, *rotation};
}

// Only writes to this device's log; the sender gets no answer.
void Refuse(Net::ActorNumber actor, const std::string& reason) {
    Log::Warning("[BuildingHelpers] - PlacePieceRPC from actor " + std::to_string(actor) + " refused: " + reason);
}

} // namespace

// Both public ways of placing and the master's handler end here. The owner's user id travels as
// the only instantiation value, and the piece is found again through the first view id of the
// result. Null if there is no client or service, or if the instantiation or the lookup fails.
BuildingPiece* BuildingHelpers::Instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                                            const std::string& ownerID) {
    Net::NetworkClient* client = NetworkService::Client();
    NetworkService* service = NetworkService::Current();
    if (!client || !service) return nullptr;
    const std::optional<Net::InstantiationInfo> info = client->Instantiate(path, position, rotation, 0, {ownerID});
    NetworkObject* identity = info ? service->Find(info->views.front()) : nullptr;
    // Its PlacedPiece has parented it under the holder by now, as on every client.
    return identity ? identity->GetComponent<BuildingPiece>() : nullptr;
}

// Takes the preview's pose as it stands and doesn't consult PlacementAllowed, so that decision
// lies with the caller.
void BuildingHelpers::PlacePiece() {
    if (!PreviewExists() || !m_CurrentTemplate) return;
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    const std::string path = PathOf(*m_CurrentTemplate);
    const Vector3 position = m_CurrentPreview->transform().position();
    const Quaternion rotation = m_CurrentPreview->transform().rotation();
    if (!client->IsMasterClient()) {
        // The order of the values must match ReadRequest. No owner is sent, because the master
        // derives it from the sender.
        client->Rpc(kSceneViewId, "PlacePieceRPC", Net::RpcTarget::MasterClient, {path, position, rotation});
        return;
    }
    BuildingPiece* piece = Instantiate(path, position, rotation, LocalUserId(*client));
    // Resets the turn and the snap, so the next piece starts from the plain facing and has to find
    // a socket of its own.
    m_RotationOffset = 0.0f;
    if (piece) AfterMasterPlacement(*piece);
    m_LastValidSocket = nullptr;
    m_HasSocket = false;
}

// Plain instantiation, not through the network client, so the effect appears on this device only.
// Loaded pieces and those placed for other clients don't pass through here.
void BuildingHelpers::AfterMasterPlacement(const BuildingPiece& piece) {
    if (GameObject* fx = piece.PlacementFX())
        GameObject::Instantiate(*fx, piece.transform().position(), piece.transform().rotation());
}

BuildingPiece* BuildingHelpers::PlacePiece(const BuildingPiece& templatePiece, Vector3 position, Quaternion rotation,
                                           std::optional<std::string> ownerID) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return nullptr;
    // Only a missing id is replaced by the local player's; an empty string is passed on as given.
    return Instantiate(PathOf(templatePiece), position, rotation, ownerID ? *ownerID : LocalUserId(*client));
}

// An actor can own other network objects too, so the PlayerEventHandler is what marks its
// character. Nullopt while the actor has none.
std::optional<Vector3> BuildingHelpers::CharacterOf(Net::ActorNumber actor) const {
    for (NetworkObject* identity : GameObject::FindObjectsOfType<NetworkObject>())
        if (identity->owner == actor && identity->GetComponent<PlayerEventHandler>())
            return identity->transform().position();
    return std::nullopt;
}

// Each test guards the next: only the master goes on, then the arguments must have the right
// shape, and only then are their contents checked.
void BuildingHelpers::PlacePieceRPC(const Net::Values& args, const Net::RpcInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || !client->IsMasterClient()) return Refuse(info.sender, "this client is not the master");
    std::optional<PieceRequest> request = ReadRequest(args);
    if (!request) return Refuse(info.sender, "the arguments are not (path, position, rotation)");
    // The distance is measured from the character as the master sees it, and the sender comes from
    // the call's info, not from its arguments. Unscaled time keeps running when game time is
    // slowed or paused.
    const std::optional<std::string> reason = m_Requests.Check(
        *request, CharacterOf(info.sender), static_cast<float>(m_BuildRange), info.sender, Time::unscaledTime());
    if (reason) return Refuse(info.sender, *reason);
    // The owner is looked up from the sender, so a client can't name someone else as the owner.
    Instantiate(request->path, request->position, request->rotation, UserIdOf(*client, info.sender));
}

// Runs the same check as the master, but with this client's own request state and the local
// player's position. The master may therefore still decide differently. Nullopt also covers the
// cases where no request would be sent.
std::optional<std::string> BuildingHelpers::RequestRefusal() {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return "there is no room";
    if (client->IsMasterClient() || !PreviewExists() || !m_CurrentTemplate) return std::nullopt;
    PieceRequest request{PathOf(*m_CurrentTemplate), m_CurrentPreview->transform().position(),
                         m_CurrentPreview->transform().rotation()};
    std::optional<Vector3> self;
    if (m_Transform) self = m_Transform->position();
    return m_Requests.Check(request, self, static_cast<float>(m_BuildRange), client->LocalActor(),
                            Time::unscaledTime());
}

} // namespace Emberwild::Building
