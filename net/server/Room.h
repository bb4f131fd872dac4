#pragma once
// Membership, master client and the late-joiner cache of one room. Knows no
// sockets: the server hands it encoded packets to keep and replay.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/Messages.h"

namespace Net {

struct ClientSession;

struct CachedEvent {
    enum class Kind { Instantiation, Rpc };
    Kind kind = Kind::Rpc;
    ActorNumber owner = kNoActor; // instantiator, or sender of the call
    ViewId view = 0;              // root view of the object, or the call's view
    std::vector<ViewId> views;    // every view of an instantiation
    std::vector<std::uint8_t> packet;
};

class Room {
public:
    // The room property whose value marks a private room.
    static constexpr const char* kPasswordKey = "PW";

    Room(std::string name, std::string lobby, std::uint8_t maxPlayers, const RoomOptions& options,
         std::string passwordDigest, std::string creatorKey);

    const std::string& Name() const { return name_; }
    const std::string& Lobby() const { return lobby_; }
    const std::string& CreatorKey() const { return creatorKey_; }
    std::uint8_t MaxPlayers() const { return maxPlayers_; }
    bool PublishUserId() const { return publishUserId_; }
    ActorNumber Master() const { return master_; }
    std::int32_t Scene() const { return scene_; }
    void SetScene(std::int32_t scene) { scene_ = scene; }
    const std::vector<ClientSession*>& Members() const { return members_; }
    bool Empty() const { return members_.empty(); }

    JoinError CheckJoin(const std::string& passwordDigest) const;
    ActorNumber AddMember(ClientSession* session);
    // Returns the new master when the leaver was master and others remain.
    ActorNumber RemoveMember(ClientSession* session);
    ClientSession* Member(ActorNumber actor) const;

    RoomInfo ListingInfo() const;
    // The password digest is never shown, to the lobby or in the room: a
    // boolean under the same key says the room is private.
    Properties VisibleProperties() const;
    std::vector<PlayerInfo> PlayerList() const;
    PlayerInfo PlayerOf(const ClientSession& session) const;

    bool IsLiveView(ViewId view) const { return liveViews_.contains(view); }
    // Root view of the object that holds the view, or 0.
    ViewId ObjectOf(ViewId view) const;
    ActorNumber ObjectOwner(ViewId root) const;
    std::size_t CacheSize() const { return cache_.size(); }
    const std::deque<CachedEvent>& Cache() const { return cache_; }
    void CacheInstantiation(ActorNumber owner, std::vector<ViewId> views, std::vector<std::uint8_t> packet);
    void CacheRpc(ActorNumber sender, ViewId view, std::vector<std::uint8_t> packet);
    // Drops the object and every buffered call on its views.
    void RemoveObject(ViewId root);
    // Drops what a leaver owned: its objects, the calls on them and the calls
    // it sent to objects (its calls on scene views stay). Returns the root
    // views of the removed objects.
    std::vector<ViewId> RemoveActor(ActorNumber actor);

private:
    std::string name_;
    std::string lobby_;
    std::uint8_t maxPlayers_;
    bool publishUserId_;
    Properties properties_;
    std::vector<std::string> lobbyKeys_;
    std::string passwordDigest_;
    std::string creatorKey_;
    ActorNumber master_ = kNoActor;
    ActorNumber nextActor_ = 1;
    std::int32_t scene_ = -1;
    std::vector<ClientSession*> members_;
    std::deque<CachedEvent> cache_;
    std::unordered_map<ViewId, ViewId> liveViews_; // view -> root view of its object
};

} // namespace Net
