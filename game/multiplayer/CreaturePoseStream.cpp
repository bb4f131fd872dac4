#include "game/multiplayer/CreaturePoseStream.h"

#include <cmath>

#include "base/math/Mathf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/multiplayer/RpcArgs.h"

namespace Emberwild {
namespace {

constexpr const char* kStream = "CreaturePose";
constexpr const char* kBools[] = {"Walk", "Run", "Eat"};

float YawGap(float from, float to) { return std::remainder(to - from, 360.0f); }

} // namespace

void CreaturePoseStream::Start() {
    if (!animator) animator = GetComponentInChildren<Engine::Animator>(true);
    Bind();
}

void CreaturePoseStream::OnNetworkInstantiate(const Net::InstantiationInfo&) { Bind(); }

void CreaturePoseStream::Bind() {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || m_Bound) return;
    m_Bound = true;
    const Engine::Ref<CreaturePoseStream> self(this);
    view->SetObserver(
        [self](Net::StreamWriter& stream) {
            if (self) self->Write(stream);
        },
        [self](Net::StreamReader& stream, const Net::RpcInfo& info) {
            if (self) self->Read(stream, info);
        });
}

int CreaturePoseStream::Flags() const {
    int flags = 0;
    for (int i = 0; i < 3; ++i)
        if (animator && animator->HasParameter(kBools[i]) && animator->GetBool(kBools[i])) flags |= 1 << i;
    return flags;
}

bool CreaturePoseStream::Write(Net::StreamWriter& stream) {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    if (!identity || !identity->HasAuthority()) return false;
    const float now = Engine::Time::time();
    if (now - m_LastSendTime < 1.0f / kUpdatesPerSecond) return false;
    const Engine::Vector3 position = transform().position();
    const float yaw = transform().eulerAngles().y;
    const int flags = Flags();
    const bool changed = (position - m_SentPosition).SqrMagnitude() > 0.05f * 0.05f ||
                         std::fabs(YawGap(m_SentYaw, yaw)) > 1.0f || flags != m_SentFlags;
    if (!changed && now - m_LastSendTime < kKeyframeSeconds) return false;
    m_LastSendTime = now;
    m_SentPosition = position;
    m_SentYaw = yaw;
    m_SentFlags = flags;
    stream.Write(position).Write(yaw).Write(flags);
    return true;
}

void CreaturePoseStream::Read(Net::StreamReader& stream, const Net::RpcInfo& info) {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    const Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || info.sender != AuthorityOf(*view))
        return void(RefuseRpc(kStream, info, "only the creature's owner moves it"));
    const auto position = stream.Read<Engine::Vector3>();
    const auto yaw = stream.Read<float>();
    const auto flags = stream.Read<int>();
    if (!position || !yaw || !flags) return void(RefuseRpc(kStream, info, "expected a position, a yaw and flags"));
    if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z) ||
        !std::isfinite(*yaw))
        return void(RefuseRpc(kStream, info, "the pose must be finite"));
    m_TargetPosition = *position;
    m_TargetYaw = *yaw;
    if (!m_HasTarget) transform().SetPositionAndRotation(*position, Engine::Quaternion::Euler(0, *yaw, 0));
    m_HasTarget = true;
    for (int i = 0; i < 3; ++i)
        if (animator && animator->HasParameter(kBools[i])) animator->SetBool(kBools[i], (*flags >> i & 1) != 0);
}

void CreaturePoseStream::Update() {
    const NetworkObject* identity = GetComponent<NetworkObject>();
    if (!m_HasTarget || !identity || identity->HasAuthority()) return;
    const float t = Engine::Mathf::Clamp01(kFollowRate * Engine::Time::deltaTime());
    const Engine::Vector3 position = Engine::Vector3::Lerp(transform().position(), m_TargetPosition, t);
    const float yaw = transform().eulerAngles().y;
    transform().SetPositionAndRotation(position, Engine::Quaternion::Euler(0, yaw + YawGap(yaw, m_TargetYaw) * t, 0));
}

} // namespace Emberwild
