#pragma once
// Membership, master client and the late-joiner cache of one room. Knows no
// sockets: the server hands it encoded packets to keep and replay.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/RateLimiter.h"

namespace Net {

struct ClientSession;

struct CachedEvent {
    enum class Kind { Instantiation, Rpc };
    Kind kind = Kind::Rpc;
    ActorNumber owner = kNoActor; // instantiator, or sender of the call
    ViewId view = 0;              // root view of the object, or the call's view
    ViewId object = 0;            // a call's object (root view), 0 for a scene view
    std::vector<std::uint8_t> packet;
    std::size_t ownerSlot = 0; // a call's place in its sender's list
};

class Room {
public:
    // The room property whose value marks a private room.
    static constexpr const char* kPasswordKey = "PW";
    // Position in the cache; entries keep the order they were cached in.
    using CacheSeq = std::uint64_t;

    Room(std::string name, std::string lobby, std::uint8_t maxPlayers, const RoomOptions& options,
         std::string passwordDigest, std::string creatorKey);

    const std::string& Name() const { return name_; }
    const std::string& Lobby() const { return lobby_; }
    const std::string& CreatorKey() const { return creatorKey_; }
    std::uint8_t MaxPlayers() const { return maxPlayers_; }
    bool PublishUserId() const { return publishUserId_; }
    bool IsPrivate() const { return !passwordDigest_.empty(); }
    ActorNumber Master() const { return master_; }
    std::int32_t Scene() const { return scene_; }
    void SetScene(std::int32_t scene) { scene_ = scene; }
    const std::vector<ClientSession*>& Members() const { return members_; }
    bool Empty() const { return members_.empty(); }

    JoinError CheckJoin(const std::string& passwordDigest) const;
    // Wrong passwords offered for this room by anyone; when empty, joins of
    // the room are refused unchecked until it refills.
    RateLimiter& WrongPasswords() { return wrongPasswords_; }
    void SetPasswordBudget(double perSecond, double burst) { wrongPasswords_ = RateLimiter(perSecond, burst); }
    // Hands out the next actor number no member holds: numbers are reused
    // once free, as late as possible, so a long-lived room never runs out.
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

    bool IsLiveView(ViewId view) const { return objects_.contains(view) || liveViews_.contains(view); }
    // Root view of the object that holds the view, or 0.
    ViewId ObjectOf(ViewId view) const;
    ActorNumber ObjectOwner(ViewId root) const;
    std::size_t CacheSize() const { return cache_.size(); }
    // Cached instantiations and buffered calls that the actor is the owner
    // or sender of.
    std::size_t CachedBy(ActorNumber actor) const;
    void CacheInstantiation(ActorNumber owner, std::vector<ViewId> views, std::vector<std::uint8_t> packet);
    void CacheRpc(ActorNumber sender, ViewId view, std::vector<std::uint8_t> packet);
    // The first entry at or after cursor and before end, advancing cursor
    // past it; null when there is none. Entries removed meanwhile are skipped.
    const CachedEvent* NextCached(CacheSeq& cursor, CacheSeq end) const;
    // The position the next cached entry will take.
    CacheSeq CacheEnd() const { return nextSeq_; }
    // Drops the object and every buffered call on its views.
    void RemoveObject(ViewId root);
    // Drops what a leaver owned: its objects, the calls on them and the calls
    // it sent to objects (its calls on scene views stay, owned by no member),
    // in time proportional to that. Returns the root views of the
    // removed objects, in ascending order.
    std::vector<ViewId> RemoveActor(ActorNumber actor);

private:
    // Entries are reached through iterators kept beside them, so removing
    // one never searches the cache; what a member owns is listed in plain
    // vectors, each entry knowing its slot, so a leaver with thousands of
    // objects costs no hashing and no allocation per object for its lists.
    using Entry = std::map<CacheSeq, CachedEvent>::iterator;
    struct ObjectEntry {
        ActorNumber owner = kNoActor;
        Entry entry;
        std::vector<ViewId> views;
        std::vector<Entry> calls;  // buffered calls on its views (few, as a rule)
        std::size_t ownerSlot = 0; // its place in its owner's objects
    };
    struct OwnedEntries {
        std::vector<ViewId> objects; // root views, in no order
        std::vector<Entry> calls;    // buffered calls it sent, in no order
    };
    void EraseCall(Entry call);
    void Unlist(OwnedEntries& owned, ViewId root, std::size_t slot);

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
    RateLimiter wrongPasswords_{2.0, 20.0};
    std::vector<ClientSession*> members_;
    CacheSeq nextSeq_ = 1;
    std::map<CacheSeq, CachedEvent> cache_;
    std::unordered_map<ViewId, ViewId> liveViews_; // view -> root view of its object, for views not roots
    std::unordered_map<ViewId, ObjectEntry> objects_;
    std::unordered_map<ActorNumber, OwnedEntries> owned_;
};

} // namespace Net
