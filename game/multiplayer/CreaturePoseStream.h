#pragma once
// Carries a creature's pose from the device that runs it to the others:
// position, yaw and the animator's Walk, Run and Eat. The owner writes only
// when the pose changed (0.05 m, 1 degree or a bool) and at most
// kUpdatesPerSecond times a second, plus a still pose every kKeyframeSeconds
// for late joiners: at 100 moving creatures that is 400 stream updates a
// second, under half the server's per-client budget. The others glide to the
// last pose heard; a pose from anyone but the owner, or with a number that
// is not finite, is refused with a log line.
#include "base/math/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/NetworkObject.h"
#include "net/client/RpcInfo.h"
#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"

namespace Emberwild {

class CreaturePoseStream : public Engine::Component, public INetworkInstantiated {
public:
    static constexpr float kUpdatesPerSecond = 4.0f;
    static constexpr float kKeyframeSeconds = 2.0f;
    static constexpr float kFollowRate = 10.0f; // per second: the share of the gap a copy closes

    Engine::Ref<Engine::Animator> animator;

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    // The owner's side; false when nothing is worth sending now.
    bool Write(Net::StreamWriter& stream);
    // The others' side.
    void Read(Net::StreamReader& stream, const Net::RpcInfo& info);

    Engine::Vector3 TargetPosition() const { return m_TargetPosition; }
    float TargetYaw() const { return m_TargetYaw; }

protected:
    void Start() override;
    void Update() override;

private:
    void Bind();
    int Flags() const;

    bool m_Bound = false;
    bool m_HasTarget = false;
    Engine::Vector3 m_TargetPosition;
    float m_TargetYaw = 0.0f;
    Engine::Vector3 m_SentPosition;
    float m_SentYaw = 0.0f;
    int m_SentFlags = -1;
    float m_LastSendTime = -1e9f;
};

} // namespace Emberwild
