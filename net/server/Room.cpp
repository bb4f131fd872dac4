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
    if (members_.size() >= maxPlayers_) return JoinError::Full;
    if (!PasswordDigest::Matches(passwordDigest_, passwordDigest)) return JoinError::WrongPassword;
    return JoinError::None;
}

ActorNumber Room::AddMember(ClientSession* session) {
    // A room holds at most 255 members, so a free number is always near.
    ActorNumber actor = nextActor_;
    while (actor == kNoActor || Member(actor)) ++actor;
    nextActor_ = static_cast<ActorNumber>(actor + 1);
    members_.push_back(session);
    if (master_ == kNoActor) master_ = actor;
    return actor;
}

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

ViewId Room::ObjectOf(ViewId view) const {
    const auto it = liveViews_.find(view);
    return it == liveViews_.end() ? 0 : it->second;
}

ActorNumber Room::ObjectOwner(ViewId root) const {
    const auto it = objects_.find(root);
    return it == objects_.end() ? kNoActor : it->second.owner;
}

std::size_t Room::CachedBy(ActorNumber actor) const {
    const auto it = owned_.find(actor);
    return it == owned_.end() ? 0 : it->second.objects.size() + it->second.calls.size();
}

void Room::CacheInstantiation(ActorNumber owner, std::vector<ViewId> views, std::vector<std::uint8_t> packet) {
    const ViewId root = views.front();
    const CacheSeq seq = nextSeq_++;
    for (const ViewId v : views) liveViews_[v] = root;
    objects_[root] = {owner, seq, views, {}};
    owned_[owner].objects.insert(root);
    cache_.emplace(seq,
                   CachedEvent{CachedEvent::Kind::Instantiation, owner, root, 0, std::move(views), std::move(packet)});
}

void Room::CacheRpc(ActorNumber sender, ViewId view, std::vector<std::uint8_t> packet) {
    const CacheSeq seq = nextSeq_++;
    const ViewId object = ObjectOf(view);
    if (object != 0) objects_[object].calls.insert(seq);
    owned_[sender].calls.insert(seq);
    cache_.emplace(seq, CachedEvent{CachedEvent::Kind::Rpc, sender, view, object, {}, std::move(packet)});
}

const CachedEvent* Room::NextCached(CacheSeq& cursor, CacheSeq end) const {
    const auto it = cache_.lower_bound(cursor);
    if (it == cache_.end() || it->first >= end) {
        cursor = end;
        return nullptr;
    }
    cursor = it->first + 1;
    return &it->second;
}

void Room::EraseCall(CacheSeq seq) {
    const auto it = cache_.find(seq);
    if (it == cache_.end()) return;
    if (const auto o = objects_.find(it->second.object); o != objects_.end()) o->second.calls.erase(seq);
    if (const auto a = owned_.find(it->second.owner); a != owned_.end()) a->second.calls.erase(seq);
    cache_.erase(it);
}

void Room::RemoveObject(ViewId root) {
    const auto it = objects_.find(root);
    if (it == objects_.end()) return;
    ObjectEntry object = std::move(it->second);
    objects_.erase(it);
    for (const ViewId v : object.views) liveViews_.erase(v);
    for (const CacheSeq call : object.calls) EraseCall(call);
    cache_.erase(object.seq);
    if (const auto a = owned_.find(object.owner); a != owned_.end()) a->second.objects.erase(root);
}

std::vector<ViewId> Room::RemoveActor(ActorNumber actor) {
    const auto it = owned_.find(actor);
    if (it == owned_.end()) return {};
    OwnedEntries owned = std::move(it->second);
    owned_.erase(it);
    std::vector<ViewId> roots(owned.objects.begin(), owned.objects.end());
    std::sort(roots.begin(), roots.end()); // the order the others are told in stays the same run to run
    for (const ViewId root : roots) RemoveObject(root);
    for (const CacheSeq call : owned.calls) EraseCall(call);
    return roots;
}

} // namespace Net
