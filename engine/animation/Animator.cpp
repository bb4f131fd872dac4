/*
 * Drives an AnimatorPlayback and turns what it reports into poses and into calls on behaviours and
 * receiver components. Start, Update and Play fill a local list of happenings, and Deliver walks
 * it once the playback has finished its step. LateUpdate leads to Evaluate, which steps, delivers,
 * poses the transforms and then sends the state updates. m_Started records whether the present
 * playback has been started, so each entry point can start it when needed. Without a controller
 * the parameter setters warn through Ready, while the getters return a fallback value silently.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Behaviours are cloned so that the two animators share none. Bound transforms and the sets of
// issued warnings are not copied, since they concern the other object. m_Speed is set first
// because SetController passes it to the new playback.
Animator::Animator(const Animator& o) : Component(o), m_Speed(o.m_Speed) {
    for (const auto& b : o.m_Behaviours) m_Behaviours.push_back({b.layer, b.state, b.behaviour->Clone()});
    SetController(o.m_Controller);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    // A new playback means parameter values and playing states start afresh; attached behaviours
    // stay. A null controller leaves no playback at all.
    m_Playback = m_Controller ? std::make_unique<AnimatorPlayback>(m_Controller) : nullptr;
    m_Started = false;
    if (m_Playback) m_Playback->SetSpeed(m_Speed);
    // An enabled component gets no further OnEnable for its new controller, so the start happens
    // here. Otherwise it waits for the hook or the first Evaluate.
    if (m_Playback && isActiveAndEnabled()) OnEnable();
}

bool Animator::Ready(const char* operation) const {
    if (m_Playback) return true;
    Log::Warning(std::string("Animator on '") + gameObject().name() + "' has no controller; " + operation + " ignored");
    return false;
}

void Animator::OnEnable() {
    // Enabling again after a disable returns here, so playback goes on from where it was.
    if (!m_Playback || m_Started) return;
    // Set before anything is delivered, so a handler that calls Play or Evaluate does not start
    // the playback a second time.
    m_Started = true;
    std::vector<AnimatorHappening> happened;
    m_Playback->Start(happened);
    Deliver(happened);
}

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

void Animator::Evaluate(float deltaTime) {
    if (!m_Playback) return;
    if (!m_Started) OnEnable();
    std::vector<AnimatorHappening> happened;
    m_Playback->Update(deltaTime, happened);
    // Delivered before posing, so a Play called by a handler already shows in this frame's pose.
    Deliver(happened);
    ApplyTracks();
    // Behaviours of the states still playing hear one update each.
    for (int layer = 0; layer < m_Playback->layerCount(); ++layer) {
        for (const AnimatorStateInfo& info : {GetCurrentStateInfo(layer), GetNextStateInfo(layer)}) {
            if (!info.state) continue;
            // Loops by index because a hook may call AddBehaviour and make the vector reallocate,
            // which would invalidate iterators.
            for (std::size_t i = 0; i < m_Behaviours.size(); ++i) {
                Attached& b = m_Behaviours[i];
                if (b.layer == layer && b.state == info.name()) b.behaviour->OnStateUpdate(*this, info, layer);
            }
        }
    }
}

void Animator::ApplyTracks() {
    for (int layer = 0; layer < m_Playback->layerCount(); ++layer) {
        const AnimatorStateInfo next = GetNextStateInfo(layer);
        // Poses are not blended: during a cross-fade the target state's tracks apply alone. Layers
        // run in ascending order, so where two move the same transform the later one wins.
        const AnimatorStateInfo info = next.state ? next : GetCurrentStateInfo(layer);
        if (!info.state || info.state->tracks.empty()) continue;
        float seconds = info.normalizedTime * info.length;
        // Looping states wrap: a normalized time of 1.25 in a 2-second state is 2.5 seconds,
        // sampled at 0.5. Others run on past the end, where Sample holds the last key.
        if (info.state->loop && info.length > 0.0f) seconds = std::fmod(seconds, info.length);
        for (const TransformTrack& track : info.state->tracks) {
            TransformKey pose;
            Transform* target = BoundTransform(track.path);
            if (!target || !track.Sample(seconds, pose)) continue;
            target->SetLocalPositionAndRotation(pose.localPosition, pose.localRotation);
        }
    }
}

Transform* Animator::BoundTransform(const std::string& path) {
    // A cached reference that no longer points to a transform falls through to a new search.
    if (auto it = m_Bound.find(path); it != m_Bound.end() && it->second) return it->second.Get();
    Transform* found = path.empty() ? &transform() : transform().Find(path);
    if (!found) {
        // Warns once per path. The failure itself is not cached, so a child added later is found
        // on a following frame.
        if (m_WarnedPaths.insert(path).second)
            Log::Warning("[Animator] - no transform '" + path + "' under '" + gameObject().name() +
                         "' for an animation track");
        return nullptr;
    }
    m_Bound[path] = found;
    return found;
}

// Keeps the order in which things happened. If a handler calls Play, that call delivers its own
// list in full before the rest of this one continues.
void Animator::Deliver(const std::vector<AnimatorHappening>& happened) {
    for (const AnimatorHappening& h : happened) {
        switch (h.kind) {
        case AnimatorHappening::Kind::StateEnter: DeliverState(h, true); break;
        case AnimatorHappening::Kind::StateExit: DeliverState(h, false); break;
        case AnimatorHappening::Kind::Event: DeliverEvent(h); break;
        }
    }
}

void Animator::DeliverState(const AnimatorHappening& h, bool enter) {
    // Used when the state is no longer playing, as for most exits: it reports the end, normalized
    // time 1. The loop below replaces it with live values if the state is still current or next.
    AnimatorStateInfo info{h.state, 1.0f, h.state->length, 0.0f}; // a state already left
    for (const AnimatorStateInfo& playing : {GetCurrentStateInfo(h.layer), GetNextStateInfo(h.layer)})
        if (playing.state == h.state) info = playing;
    for (std::size_t i = 0; i < m_Behaviours.size(); ++i) {
        Attached& b = m_Behaviours[i];
        if (b.layer != h.layer || b.state != h.state->name) continue;
        if (enter)
            b.behaviour->OnStateEnter(*this, info, h.layer);
        else
            b.behaviour->OnStateExit(*this, info, h.layer);
    }
    for (AnimatorStateReceiver* r : GetComponents<AnimatorStateReceiver>()) {
        if (enter)
            r->OnAnimatorStateEnter(info, h.layer);
        else
            r->OnAnimatorStateExit(info, h.layer);
    }
}

void Animator::DeliverEvent(const AnimatorHappening& h) {
    const AnimationEventDef& def = *h.event;
    // Carries the time at which the event is defined, not the playhead: an event at 0.5 reports
    // 0.5 even if the step reached 0.6.
    AnimationEvent event{def.function,
                         def.stringParameter,
                         def.floatParameter,
                         def.intParameter,
                         AnimatorStateInfo{h.state, def.normalizedTime, h.state->length, 0.0f},
                         h.layer};
    bool taken = false;
    for (AnimationEventReceiver* r : GetComponents<AnimationEventReceiver>())
        taken = r->OnAnimationEvent(event) || taken;
    // One warning per function name on this animator, whichever state raised it.
    if (!taken && m_WarnedEvents.insert(def.function).second)
        Log::Warning("Animation event '" + def.function + "' of state '" + h.state->name + "' on '" +
                     gameObject().name() + "' has no receiver");
}

bool Animator::HasParameter(const std::string& name) const { return m_Playback && m_Playback->parameters().Has(name); }
bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
    return m_Playback && m_Playback->parameters().Has(name, type);
}
void Animator::SetBool(const std::string& name, bool v) {
    if (Ready("SetBool")) m_Playback->parameters().SetBool(name, v);
}
bool Animator::GetBool(const std::string& name) const { return m_Playback && m_Playback->parameters().GetBool(name); }
void Animator::SetFloat(const std::string& name, float v) {
    if (Ready("SetFloat")) m_Playback->parameters().SetFloat(name, v);
}
void Animator::SetFloat(const std::string& name, float v, float damp, float dt) {
    if (Ready("SetFloat")) m_Playback->parameters().SetFloat(name, v, damp, dt);
}
float Animator::GetFloat(const std::string& name) const {
    return m_Playback ? m_Playback->parameters().GetFloat(name) : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (Ready("SetInteger")) m_Playback->parameters().SetInteger(name, v);
}
int Animator::GetInteger(const std::string& name) const {
    return m_Playback ? m_Playback->parameters().GetInteger(name) : 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (Ready("SetTrigger")) m_Playback->parameters().SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (Ready("ResetTrigger")) m_Playback->parameters().ResetTrigger(name);
}

int Animator::layerCount() const { return m_Playback ? m_Playback->layerCount() : 0; }
// Without a controller the answer is -1, since 0 is a real layer.
int Animator::GetLayerIndex(const std::string& name) const { return m_Playback ? m_Playback->GetLayerIndex(name) : -1; }
float Animator::GetLayerWeight(int layer) const { return m_Playback ? m_Playback->GetLayerWeight(layer) : 0.0f; }
void Animator::SetLayerWeight(int layer, float w) {
    if (Ready("SetLayerWeight")) m_Playback->SetLayerWeight(layer, w);
}

void Animator::SetSpeed(float speed) {
    // NaN and infinity become normal speed; zero and negative values pass through. The value is
    // kept even without a controller, for SetController to apply later.
    m_Speed = std::isfinite(speed) ? speed : 1.0f;
    if (m_Playback) m_Playback->SetSpeed(m_Speed);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return m_Playback ? m_Playback->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return m_Playback ? m_Playback->GetNextStateInfo(layer) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int layer) const { return m_Playback && m_Playback->IsInTransition(layer); }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!Ready("Play")) return;
    // Starts first, so the opening states are entered before the jump. Otherwise a later OnEnable
    // would call Start after it.
    if (!m_Started) OnEnable();
    std::vector<AnimatorHappening> happened;
    m_Playback->Play(state, layer, normalizedTime, happened);
    Deliver(happened);
}

} // namespace Engine
