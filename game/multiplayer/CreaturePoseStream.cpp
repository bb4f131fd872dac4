/*
 * Holds both ends of one creature's pose, and Owned(), asked anew at each use, decides which end
 * is at work. The owner's WriteEntry compares the creature with the m_Sent fields and adds an
 * entry; elsewhere Apply stores the m_Target fields and Update moves the creature towards them.
 * Both are reached through the batch, so nothing is sent or received until Bind has registered the
 * creature under its view id.
 */
#include "game/multiplayer/CreaturePoseStream.h"

#include <algorithm>
#include <cmath>

#include "base/math/Mathf.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/multiplayer/CreaturePoseBatch.h"

namespace Emberwild {
namespace {

constexpr const char* kBools[] = {"Walk", "Run", "Eat"};
constexpr int kVoiceShift = 8;

// The signed shortest turn, from -180 to 180 degrees: from 350 to 10 it is 20, where plain
// subtraction gives -340.
float YawGap(float from, float to) { return std::remainder(to - from, 360.0f); }

} // namespace

void CreaturePoseStream::Start() {
    if (!animator) animator = GetComponentInChildren<Engine::Animator>(true);
    Bind();
}

void CreaturePoseStream::OnNetworkInstantiate(const Net::InstantiationInfo&) { Bind(); }

void CreaturePoseStream::Bind() {
    if (!m_Identity) m_Identity = GetComponent<NetworkObject>();
    // Start and OnNetworkInstantiate both come here, whichever is first; the call that finds a
    // view registers, and a set m_View stops the other.
    if (!m_Identity || !m_Identity->View() || m_View != 0) return;
    m_View = m_Identity->viewId;
    CreaturePoseBatch::Ensure().Add(m_View, *this);
}

void CreaturePoseStream::OnDestroy() {
    if (CreaturePoseBatch* batch = CreaturePoseBatch::Instance(); batch && m_View != 0) batch->Remove(m_View);
}

int CreaturePoseStream::Flags() const {
    int flags = 0;
    // The bit is the place in kBools, so Walk and Eat together give 1 + 4 = 5. The order must
    // match on all devices.
    for (int i = 0; i < 3; ++i)
        if (animator && animator->HasParameter(kBools[i]) && animator->GetBool(kBools[i])) flags |= 1 << i;
    return flags;
}

void CreaturePoseStream::Voice(const Engine::AudioClipPtr& clip) {
    const auto it = std::find(voices.begin(), voices.end(), clip);
    // A clip that is not in voices is ignored, and a second voice before the next entry replaces
    // the first. The + 1 keeps 0 free for no voice.
    if (it != voices.end()) m_PendingVoice = static_cast<int>(it - voices.begin()) + 1;
}

bool CreaturePoseStream::WriteEntry(Net::ViewId view, Net::Values& entries) {
    if (!Owned()) return false;
    const float now = Engine::Time::time();
    const Engine::Vector3 position = transform().position();
    const float yaw = transform().eulerAngles().y;
    const int flags = Flags();
    // Measured against the last pose sent, not the last frame, so slow movement adds up until it
    // crosses the threshold. m_SentFlags starts at -1, which no set of flags equals, so the first
    // entry always goes out.
    const bool changed = (position - m_SentPosition).SqrMagnitude() > 0.05f * 0.05f ||
                         std::fabs(YawGap(m_SentYaw, yaw)) > 1.0f || flags != m_SentFlags || m_PendingVoice != 0;
    if (!changed && now - m_LastSendTime < kKeyframeSeconds) return false;
    m_LastSendTime = now;
    m_SentPosition = position;
    m_SentYaw = yaw;
    m_SentFlags = flags;
    // The shift binds before the or: flags 5 with the second voice give 5 + 2 * 256 = 517.
    entries.insert(entries.end(), {Net::Value(static_cast<std::int32_t>(view)), Net::Value(position), Net::Value(yaw),
                                   Net::Value(static_cast<std::int32_t>(flags | m_PendingVoice << kVoiceShift))});
    m_PendingVoice = 0;
    return true;
}

bool CreaturePoseStream::Apply(const CreaturePose& pose, const Net::RpcInfo& info) {
    const Net::NetworkView* view = m_Identity ? m_Identity->View() : nullptr;
    // Tested before anything is stored, so a refused pose leaves the creature as it was.
    if (!view || info.sender != AuthorityOf(*view)) return false;
    m_TargetPosition = pose.position;
    m_TargetYaw = pose.yaw;
    // The first pose is taken at once; gliding would drag the creature across the map from where
    // it was created.
    if (!m_HasTarget) transform().SetPositionAndRotation(pose.position, Engine::Quaternion::Euler(0, pose.yaw, 0));
    m_HasTarget = true;
    for (int i = 0; i < 3; ++i)
        if (animator && animator->HasParameter(kBools[i])) animator->SetBool(kBools[i], (pose.state >> i & 1) != 0);
    // 517 gives voice 2, which is voices[1]. The range check drops 0, negative numbers and an
    // index this device has no clip for.
    const int voice = pose.state >> kVoiceShift;
    if (voice > 0 && voice <= static_cast<int>(voices.size()))
        if (auto* source = GetComponent<Engine::AudioSource>())
            source->PlayOneShot(voices[static_cast<std::size_t>(voice - 1)], kVoiceVolume);
    return true;
}

void CreaturePoseStream::Update() {
    if (!m_HasTarget || Owned()) return;
    // A frame of 0.02 seconds closes a fifth of the gap; from 0.1 seconds on the share is held at
    // 1, so a slow frame lands on the target and does not pass it.
    const float t = Engine::Mathf::Clamp01(kFollowRate * Engine::Time::deltaTime());
    const Engine::Vector3 position = Engine::Vector3::Lerp(transform().position(), m_TargetPosition, t);
    const float yaw = transform().eulerAngles().y;
    // Turning by the shortest gap avoids a spin at the wrap: from 350 towards 10 with a share of
    // 0.2 gives 354.
    transform().SetPositionAndRotation(position, Engine::Quaternion::Euler(0, yaw + YawGap(yaw, m_TargetYaw) * t, 0));
}

} // namespace Emberwild
