/*
 * Gathers the poses of the registered creatures into one stream update and hands received entries
 * back to them. Creatures enter and leave m_Streams through Add and Remove under their view id,
 * which is also the key each entry carries. Bind attaches Write and Read to the scene view and is
 * retried from Update until a client exists. Write leaves the decision to send to each creature;
 * Read checks the sender and the layout, and each creature then checks its owner.
 */
#include "game/multiplayer/CreaturePoseBatch.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/CreaturePoseStream.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/RpcArgs.h"

namespace Emberwild {
namespace {

constexpr const char* kStream = "CreaturePoses";

} // namespace

// A new batch enters itself in s_Instance in its own Awake; until that has run, a second call
// would make another object.
CreaturePoseBatch& CreaturePoseBatch::Ensure() {
    if (s_Instance) return *s_Instance;
    return *Engine::GameObject::Create("Creature Poses")->AddComponent<CreaturePoseBatch>();
}

void CreaturePoseBatch::Awake() {
    if (!s_Instance) s_Instance = this;
    Bind();
}

void CreaturePoseBatch::OnDestroy() {
    // Creatures destroyed after the batch then find no instance and skip their Remove.
    if (s_Instance == this) s_Instance = nullptr;
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_Bound)
        if (Net::NetworkView* view = client->View(kSceneViewId)) view->SetObserver(nullptr, nullptr);
    m_Client.ReleaseSceneView();
}

// A world whose client comes later binds then.
void CreaturePoseBatch::Update() {
    if (!m_Bound) Bind();
}

bool CreaturePoseBatch::Bind() {
    Net::NetworkView* view = m_Client.SceneView(kSceneViewId);
    if (!view) return false;
    m_Bound = true;
    // The callbacks test this handle on each call, so one that comes after the batch is gone does
    // nothing.
    const Engine::Ref<CreaturePoseBatch> self(this);
    view->SetObserver(
        [self](Net::StreamWriter& stream) {
            if (self) self->Write(stream);
        },
        [self](Net::StreamReader& stream, const Net::RpcInfo& info) {
            if (self) self->Read(stream, info);
        });
    return true;
}

void CreaturePoseBatch::Add(Net::ViewId view, CreaturePoseStream& stream) { m_Streams[view] = &stream; }

void CreaturePoseBatch::Remove(Net::ViewId view) { m_Streams.erase(view); }

bool CreaturePoseBatch::Write(Net::StreamWriter& stream) {
    Net::Values entries;
    int count = 0;
    // The limit is tested before a creature is asked, because WriteEntry marks its pose as sent:
    // an entry taken and then dropped would be lost until the next change or keyframe.
    for (auto it = m_Streams.begin(); it != m_Streams.end() && count < kMaxEntries;) {
        CreaturePoseStream* creature = it->second.Get();
        if (!creature) {
            it = m_Streams.erase(it);
            continue;
        }
        if (creature->WriteEntry(it->first, entries)) ++count;
        ++it;
    }
    // Entries are collected first since the count goes ahead of them. Two changed creatures out of
    // three give the count 2 and 8 values; none writes nothing at all.
    if (count == 0) return false;
    stream.Write(std::int32_t{count});
    for (Net::Value& value : entries) stream.Write(std::move(value));
    return true;
}

void CreaturePoseBatch::Read(Net::StreamReader& stream, const Net::RpcInfo& info) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || info.sender != client->MasterActor())
        return void(RefuseRpc(kStream, info, "only the room's master moves creatures"));
    const auto count = stream.Read<std::int32_t>();
    // With the count already read, exactly four values per pose must remain: 8 for a count of 2.
    // The cast comes before the multiplication so that a huge count cannot overflow a signed
    // integer.
    if (!count || *count < 1 || static_cast<std::size_t>(*count) * 4 != stream.Remaining())
        return void(RefuseRpc(kStream, info, "expected a count and that many poses"));
    int foreign = 0, broken = 0;
    for (std::int32_t i = 0; i < *count; ++i) {
        const auto view = stream.Read<std::int32_t>();
        const auto position = stream.Read<Engine::Vector3>();
        const auto yaw = stream.Read<float>();
        const auto state = stream.Read<std::int32_t>();
        // A value of the wrong type ends the whole update, since the entries after it can no
        // longer be lined up; poses before it stay applied.
        if (!view || !position || !yaw || !state)
            return void(RefuseRpc(kStream, info, "expected a view, a position, a yaw and a state per pose"));
        const CreaturePose pose{*position, *yaw, *state};
        const auto it = m_Streams.find(static_cast<Net::ViewId>(*view));
        CreaturePoseStream* creature = it == m_Streams.end() ? nullptr : it->second.Get();
        // All four values have been read by now, so skipping leaves the stream at the start of the
        // next entry.
        if (!creature) continue; // not here yet or gone already: its next keyframe catches up
        if (!IsFinite(pose.position) || !IsFinite(pose.yaw))
            ++broken;
        else if (!creature->Apply(pose, info))
            ++foreign;
    }
    // Bad entries are counted in the loop and reported here, so a large update gives at most one
    // refusal for each kind.
    if (broken) RefuseRpc(kStream, info, std::to_string(broken) + " poses were not finite");
    if (foreign) RefuseRpc(kStream, info, std::to_string(foreign) + " poses were of creatures it does not own");
}

} // namespace Emberwild
