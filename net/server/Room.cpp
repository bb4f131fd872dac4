/*
 * Keeps a room's members and master, and a cache of packets in sequence order for replay to late
 * joiners. objects_, liveViews_ and owned_ index that cache by object root, by child view and by
 * actor, and hold iterators into it. Removal must therefore unlink an entry from these indexes
 * before erasing it, which EraseCall and RemoveObject do.
 */
#include "net/server/Room.h"

#include <algorithm>

#include "net/auth/PasswordDigest.h"
#include "net/server/ClientSession.h"

namespace Net {

Room::Room(std::string name, std::string lobby, std::uint8_t maxPlayers, const RoomOptions& options,
           std::string passwordDigest, std::string creatorKey)
    : name_(std::move(name)),
      lobby_(std::move(lobby)),
      maxPlayers_(maxPlayers),
      publishUserId_(options.publishUserId),
      properties_(options.customProperties),
      lobbyKeys_(options.lobbyKeys),
      passwordDigest_(std::move(passwordDigest)),
      creatorKey_(std::move(creatorKey)) {
    properties_.erase(kPasswordKey);
}

JoinError Room::CheckJoin(const std::string& passwordDigest) const {
    // Tested before the password, so a full room answers Full whatever digest was sent.
    if (members_.size() >= maxPlayers_) return JoinError::Full;
    if (!PasswordDigest::Matches(passwordDigest_, passwordDigest)) return JoinError::WrongPassword;
    return JoinError::None;
}

// Only returns the number: the caller must store it in session->actor before the next lookup,
// since Member() compares that field.
ActorNumber Room::AddMember(ClientSession* session) {
    // A room holds at most 255 members, so a free number is always near.
    ActorNumber actor = nextActor_;
    while (actor == kNoActor || Member(actor)) ++actor;
    // After 65535 this wraps to 0, which the loop above skips as kNoActor.
    nextActor_ = static_cast<ActorNumber>(actor + 1);
    members_.push_back(session);
    if (master_ == kNoActor) master_ = actor;
    return actor;
}

// Returns the new master, or kNoActor when the master did not change or the room is now empty.
// session->actor must still hold its number here.
ActorNumber Room::RemoveMember(ClientSession* session) {
    std::erase(members_, session);
    if (session->actor != master_) return kNoActor;
    // Members stay in join order, so the longest-present player takes over.
    master_ = members_.empty() ? kNoActor : members_.front()->actor;
    return master_;
}

ClientSession* Room::Member(ActorNumber actor) const {
    const auto it = std::find_if(members_.begin(), members_.end(), [&](auto* s) { return s->actor == actor; });
    return it == members_.end() ? nullptr : *it;
}

Properties Room::VisibleProperties() const {
    Properties visible = properties_;
    if (!passwordDigest_.empty()) visible[kPasswordKey] = Value(true);
    return visible;
}

RoomInfo Room::ListingInfo() const {
    RoomInfo info;
    info.name = name_;
    info.playerCount = static_cast<std::uint8_t>(members_.size());
    info.maxPlayers = maxPlayers_;
    info.isPrivate = !passwordDigest_.empty();
    for (const auto& key : lobbyKeys_) {
        if (const auto it = properties_.find(key); it != properties_.end()) info.lobbyProperties.insert(*it);
    }
    if (info.isPrivate) info.lobbyProperties[kPasswordKey] = Value(true);
    return info;
}

PlayerInfo Room::PlayerOf(const ClientSession& session) const {
    return {session.actor, session.nickname, publishUserId_ ? session.userId : std::string{}};
}

std::vector<PlayerInfo> Room::PlayerList() const {
    std::vector<PlayerInfo> players;
    for (const auto* s : members_) players.push_back(PlayerOf(*s));
    return players;
}

// Maps a root or child view to its object's root; 0 means no cached object has this view, as with
// a view placed in the scene.
ViewId Room::ObjectOf(ViewId view) const {
    if (objects_.contains(view)) return view;
    const auto it = liveViews_.find(view);
    return it == liveViews_.end() ? 0 : it->second;
}

ActorNumber Room::ObjectOwner(ViewId root) const {
    const auto it = objects_.find(root);
    return it == objects_.end() ? kNoActor : it->second.owner;
}

// Calls count against the actor who sent them, even when they are on another actor's object.
std::size_t Room::CachedBy(ActorNumber actor) const {
    const auto it = owned_.find(actor);
    return it == owned_.end() ? 0 : it->second.objects.size() + it->second.calls.size();
}

// views must not be empty. With 3001, 3002 and 3003, the root is 3001 and liveViews_ maps the
// other two to it.
void Room::CacheInstantiation(ActorNumber owner, std::vector<ViewId> views, std::vector<std::uint8_t> packet) {
    const ViewId root = views.front();
    for (const ViewId v : views)
        if (v != root) liveViews_[v] = root;
    // Sequence numbers only grow, so the end is the right hint and the insertion takes constant
    // time.
    const Entry entry = cache_.emplace_hint(
        cache_.end(), nextSeq_++, CachedEvent{CachedEvent::Kind::Instantiation, owner, root, 0, std::move(packet)});
    OwnedEntries& owned = owned_[owner];
    // The size is read before the push below, so it is the slot the root is about to take.
    objects_[root] = {owner, entry, std::move(views), {}, owned.objects.size()};
    owned.objects.push_back(root);
}

void Room::CacheRpc(ActorNumber sender, ViewId view, std::vector<std::uint8_t> packet) {
    const ViewId object = ObjectOf(view);
    const CacheSeq seq = nextSeq_++;
    const Entry entry = cache_.emplace_hint(
        cache_.end(), seq, CachedEvent{CachedEvent::Kind::Rpc, sender, view, object, std::move(packet)});
    // The test matters: objects_[0] would create an entry for an object that does not exist.
    if (object != 0) objects_[object].calls.push_back(entry);
    std::vector<Entry>& calls = owned_[sender].calls;
    entry->second.ownerSlot = calls.size();
    calls.push_back(entry);
}

// The cursor is a sequence number, not an iterator, so entries may be erased between calls. With
// entries 5 and 8 and end 9, a cursor of 5 yields 5, then 8, then null.
const CachedEvent* Room::NextCached(CacheSeq& cursor, CacheSeq end) const {
    const auto it = cache_.lower_bound(cursor);
    if (it == cache_.end() || it->first >= end) {
        cursor = end;
        return nullptr;
    }
    cursor = it->first + 1;
    return &it->second;
}

void Room::EraseCall(Entry call) {
    if (const auto o = objects_.find(call->second.object); o != objects_.end()) std::erase(o->second.calls, call);
    if (const auto a = owned_.find(call->second.owner); a != owned_.end()) {
        std::vector<Entry>& calls = a->second.calls;
        const std::size_t slot = call->second.ownerSlot;
        if (slot < calls.size() && calls[slot] == call) {
            // Fills the gap with the last call, avoiding a shift: erasing b from a, b, c leaves a,
            // c, and c must record its new slot 1. The order of this list carries no meaning.
            calls[slot] = calls.back();
            calls[slot]->second.ownerSlot = slot;
            calls.pop_back();
        }
    }
    // Comes last because the lookups above read the entry through this iterator.
    cache_.erase(call);
}

// Removes a root the way EraseCall removes a call: the last root takes the slot and its object is
// told so. A slot that does not hold root is left alone.
void Room::Unlist(OwnedEntries& owned, ViewId root, std::size_t slot) {
    if (slot >= owned.objects.size() || owned.objects[slot] != root) return;
    const ViewId moved = owned.objects.back();
    owned.objects[slot] = moved;
    owned.objects.pop_back();
    if (const auto it = objects_.find(moved); moved != root && it != objects_.end()) it->second.ownerSlot = slot;
}

void Room::RemoveObject(ViewId root) {
    const auto it = objects_.find(root);
    if (it == objects_.end()) return;
    ObjectEntry& object = it->second;
    for (const ViewId v : object.views)
        if (v != root) liveViews_.erase(v);
    // Taken out of the object first, because EraseCall erases from object.calls and would upset a
    // loop over it.
    const std::vector<Entry> calls = std::move(object.calls);
    object.calls.clear();
    for (const Entry call : calls) EraseCall(call);
    cache_.erase(object.entry);
    if (const auto a = owned_.find(object.owner); a != owned_.end()) Unlist(a->second, root, object.ownerSlot);
    // Ends the life of the object reference, so the owner and slot are used before this.
    objects_.erase(it);
}

std::vector<ViewId> Room::RemoveActor(ActorNumber actor) {
    const auto it = owned_.find(actor);
    if (it == owned_.end()) return {};
    // A copy, since RemoveObject reorders and shrinks the owner's list as it goes.
    std::vector<ViewId> roots(it->second.objects.begin(), it->second.objects.end());
    std::sort(roots.begin(), roots.end()); // the order the others are told in stays the same run to run
    // Its objects first: that also drops its calls on them from its own list.
    for (const ViewId root : roots) RemoveObject(root);
    // Calls on scene views change the shared world (a felled tree), which
    // stays changed for the life of the room, whoever made the change.
    std::vector<Entry> calls;
    for (const Entry call : it->second.calls)
        if (!IsSceneView(call->second.view)) calls.push_back(call);
    for (const Entry call : calls) EraseCall(call);
    // Drops only the index: calls on scene views stay in cache_ and are still replayed.
    owned_.erase(actor);
    return roots;
}

} // namespace Net
