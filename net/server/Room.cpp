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
    // Actor numbers are never reused within a room; once they have run out
    // (a client cycling join and leave), a new number would alias a member
    // and with it that member's views.
    if (nextActor_ == kNoActor) return JoinError::Full;
    if (!PasswordDigest::Matches(passwordDigest_, passwordDigest)) return JoinError::WrongPassword;
    return JoinError::None;
}

ActorNumber Room::AddMember(ClientSession* session) {
    const ActorNumber actor = nextActor_++;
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
    for (const auto& e : cache_)
        if (e.kind == CachedEvent::Kind::Instantiation && e.view == root) return e.owner;
    return kNoActor;
}

void Room::CacheInstantiation(ActorNumber owner, std::vector<ViewId> views, std::vector<std::uint8_t> packet) {
    const ViewId root = views.front();
    for (const ViewId v : views) liveViews_[v] = root;
    cache_.push_back({CachedEvent::Kind::Instantiation, owner, root, std::move(views), std::move(packet)});
}

void Room::CacheRpc(ActorNumber sender, ViewId view, std::vector<std::uint8_t> packet) {
    cache_.push_back({CachedEvent::Kind::Rpc, sender, view, {}, std::move(packet)});
}

void Room::RemoveObject(ViewId root) {
    std::vector<ViewId> views;
    for (const auto& [view, owner] : liveViews_)
        if (owner == root) views.push_back(view);
    for (const ViewId v : views) liveViews_.erase(v);
    std::erase_if(cache_, [&](const CachedEvent& e) {
        if (e.kind == CachedEvent::Kind::Instantiation) return e.view == root;
        return std::find(views.begin(), views.end(), e.view) != views.end();
    });
}

std::vector<ViewId> Room::RemoveActor(ActorNumber actor) {
    std::vector<ViewId> roots;
    for (const auto& e : cache_)
        if (e.kind == CachedEvent::Kind::Instantiation && e.owner == actor) roots.push_back(e.view);
    for (const ViewId root : roots) RemoveObject(root);
    // Calls on scene views change the shared world (a felled tree), which
    // stays changed for the life of the room, whoever made the change.
    std::erase_if(cache_, [&](const CachedEvent& e) {
        return e.kind == CachedEvent::Kind::Rpc && e.owner == actor && !IsSceneView(e.view);
    });
    return roots;
}

} // namespace Net
