#pragma once
// A creature's pose as the other devices see it: position, yaw, the
// animator's Walk, Run and Eat, and the voice it just played (a scream, a
// growl). The device that runs the creature hands its entry to the scene's
// CreaturePoseBatch when the pose changed (0.05 m, 1 degree, a bool or a
// voice), plus a still pose every kKeyframeSeconds for late joiners. The
// others glide to the last pose heard and play the voice; a pose from
// anyone but the owner is refused.
#include <vector>

#include "base/math/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/NetworkObject.h"
#include "net/client/RpcInfo.h"

namespace Emberwild {

struct CreaturePose {
    Engine::Vector3 position;
    float yaw = 0.0f; // degrees
    int state = 0;    // bools in bits 0 to 2, voice index + 1 from bit 8
};

class CreaturePoseStream : public Engine::Component, public INetworkInstantiated {
public:
    static constexpr float kKeyframeSeconds = 2.0f;
    static constexpr float kFollowRate = 10.0f; // per second: the share of the gap a copy closes
    static constexpr float kVoiceVolume = 0.7f;

    Engine::Ref<Engine::Animator> animator;
    // Every clip the creature may say, in the same order on every device.
    std::vector<Engine::AudioClipPtr> voices;

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    // The owner played `clip`: it goes out with the next pose.
    void Voice(const Engine::AudioClipPtr& clip);
    // The owner's side: appends this creature's entry to a batch; false when nothing is worth sending.
    bool WriteEntry(Net::ViewId view, Net::Values& entries);
    // The others' side, with finite numbers; false (and nothing changed) when `info` is not the owner.
    bool Apply(const CreaturePose& pose, const Net::RpcInfo& info);

    Engine::Vector3 TargetPosition() const { return m_TargetPosition; }
    float TargetYaw() const { return m_TargetYaw; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();
    int Flags() const;
    bool Owned() const { return m_Identity && m_Identity->HasAuthority(); }

    Engine::Ref<NetworkObject> m_Identity;
    Net::ViewId m_View = 0;
    bool m_HasTarget = false;
    Engine::Vector3 m_TargetPosition;
    float m_TargetYaw = 0.0f;
    Engine::Vector3 m_SentPosition;
    float m_SentYaw = 0.0f;
    int m_SentFlags = -1;
    int m_PendingVoice = 0;
    float m_LastSendTime = -1e9f;
};

} // namespace Emberwild
