#pragma once
// Every creature's pose in one stream update: the master's scene view
// kSceneViewId carries, at the client's send rate, one entry for each of its
// creatures whose pose changed (or whose keyframe is due), so the room's
// stream budget does not grow with the number of creatures. On the others
// each entry goes to the creature of its view; an update from anyone but
// the master, or an entry for a creature the sender does not own or with a
// number that is not finite, is refused with one log line per update.
//
// Wire layout: int32 count, then count times
//   int32 view, Vector3 position, float yaw, int32 state
// where state holds the Walk, Run and Eat bools in bits 0 to 2 and the
// voice played since the last entry (its index + 1, 0 for none) from bit 8.
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/ClientSubscription.h"
#include "net/client/NetworkView.h"

namespace Emberwild {

class CreaturePoseStream;

class CreaturePoseBatch : public Engine::Component {
public:
    static constexpr Net::ViewId kSceneViewId = 24;
    static constexpr int kMaxEntries = 1000; // per update; the rest go in the next one

    // The scene's batch, made with its own object when there is none yet.
    static CreaturePoseBatch& Ensure();
    static CreaturePoseBatch* Instance() { return s_Instance; }

    void Add(Net::ViewId view, CreaturePoseStream& stream);
    void Remove(Net::ViewId view);

    // The master's side: false when no creature has anything to send.
    bool Write(Net::StreamWriter& stream);
    // The others' side.
    void Read(Net::StreamReader& stream, const Net::RpcInfo& info);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Bind();

    static inline CreaturePoseBatch* s_Instance = nullptr;
    std::unordered_map<Net::ViewId, Engine::Ref<CreaturePoseStream>> m_Streams;
    ClientSubscription m_Client;
    bool m_Bound = false;
};

} // namespace Emberwild
