/*
 * Steps each layer of an animator through its states and appends what happened to the caller's
 * list, in the order it happened to be found. Start or Play puts a state into a layer's current
 * slot, and Update then advances it with Advance and looks for a way out with TryTransition. A
 * transition with a duration fills the next slot; both slots run until the fade time is over and
 * next becomes current. Layers and happenings hold pointers into the controller's data, which the
 * shared controller pointer keeps alive.
 */
#include "engine/animation/AnimatorPlayback.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// name() returns a reference, so the case without a state needs a string that outlives the call.
const std::string kNoName;
constexpr int kMaxLoopEventsPerStep = 8; // a huge step through a short loop must not flood the components
} // namespace

const std::string& AnimatorStateInfo::name() const { return state ? state->name : kNoName; }

// The controller must not be null: the parameters are built from it at once, which also requires
// m_Controller to be initialised before m_Parameters.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : m_Controller(std::move(controller)), m_Parameters(*m_Controller) {
    for (const auto& def : m_Controller->layers) m_Layers.push_back({&def, std::clamp(def.defaultWeight, 0.0f, 1.0f)});
    if (!m_Layers.empty()) m_Layers[0].weight = 1.0f; // the base layer always shows
}

const AnimatorStateDef* AnimatorPlayback::FindState(const Layer& layer, const std::string& name) const {
    const auto& states = layer.def->states;
    auto it = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.name == name; });
    return it == states.end() ? nullptr : &*it;
}

// An unknown default state falls back to the first one. A layer without states keeps a null
// current state, which Update skips.
void AnimatorPlayback::Start(std::vector<AnimatorHappening>& out) {
    for (int i = 0; i < layerCount(); ++i) {
        Layer& layer = m_Layers[i];
        if (layer.def->states.empty()) continue;
        const AnimatorStateDef* first =
            layer.def->defaultState.empty() ? &layer.def->states.front() : FindState(layer, layer.def->defaultState);
        Enter(i, layer.current, first ? first : &layer.def->states.front(), 0.0f, out);
    }
}

// Multiplies state speed, animator speed and the optional parameter: 2 x 0.5 x 1.5 gives 1.5. The
// result may be negative, which plays backwards. Asking Has first means a missing or wrongly typed
// parameter is ignored without a warning.
float AnimatorPlayback::Rate(const AnimatorStateDef& state) const {
    float rate = state.speed * m_Speed;
    if (!state.speedParameter.empty() && m_Parameters.Has(state.speedParameter, AnimatorParameterType::Float))
        rate *= m_Parameters.GetFloat(state.speedParameter);
    return std::isfinite(rate) ? rate : 0.0f;
}

void AnimatorPlayback::Enter(int layerIndex, Playing& slot, const AnimatorStateDef* state, float time,
                             std::vector<AnimatorHappening>& out) {
    slot = {state, time};
    out.push_back({AnimatorHappening::Kind::StateEnter, layerIndex, state});
    // Advance reports events after the previous time, so one at 0 would be missed on the first
    // pass and is reported here. Entering partway through skips it.
    if (time != 0.0f) return;
    for (const auto& e : state->events)
        if (e.normalizedTime <= 0.0f) out.push_back({AnimatorHappening::Kind::Event, layerIndex, state, &e});
}

void AnimatorPlayback::Advance(int layerIndex, Playing& p, float deltaTime, std::vector<AnimatorHappening>& out) {
    // A length that is not positive counts as one second, which avoids dividing by zero. A 0.5 s
    // step at rate 1 through a 2 s state adds 0.25.
    float length = p.state->length > 0.0f ? p.state->length : 1.0f;
    float previous = p.time;
    p.time += deltaTime * Rate(*p.state) / length;
    if (!(p.time > previous)) return; // paused or running backwards: no events
    // Happenings follow the authored order of the events, not their times, when one step crosses
    // several.
    for (const auto& e : p.state->events) {
        int crossings = 0;
        // For a loop, the difference of the floors counts how many passes reached the event: for
        // an event at 0.25, going from 0.9 to 2.3 gives 2 - 0 = 2. Without looping, time grows
        // past 1 and the event can be crossed once per forward run.
        if (p.state->loop)
            crossings =
                static_cast<int>(std::floor(p.time - e.normalizedTime) - std::floor(previous - e.normalizedTime));
        else
            crossings = previous < e.normalizedTime && e.normalizedTime <= p.time ? 1 : 0;
        crossings = std::min(crossings, kMaxLoopEventsPerStep);
        for (int k = 0; k < crossings; ++k) out.push_back({AnimatorHappening::Kind::Event, layerIndex, p.state, &e});
    }
}

bool AnimatorPlayback::TransitionReady(const Layer& layer, const AnimatorTransitionDef& t, float previousTime) const {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target on every step.
    if (t.from.empty() && !t.canTransitionToSelf && layer.current.state->name == t.to) return false;
    if (t.hasExitTime) {
        float now = layer.current.time;
        // A looping state is ready only in the step that crosses the exit time: with 0.75, going
        // from 0.7 to 0.8 passes, but 0.8 to 0.9 waits for the next pass. A state that does not
        // loop stays ready once past it.
        bool reached = layer.current.state->loop ? std::floor(now - t.exitTime) > std::floor(previousTime - t.exitTime)
                                                 : now >= t.exitTime;
        if (!reached) return false;
    }
    // An empty condition list holds, so such a transition waits for its exit time alone, or fires
    // on the next check if it has none.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return m_Parameters.Holds(c); });
}

bool AnimatorPlayback::TryTransition(int layerIndex, float previousTime, std::vector<AnimatorHappening>& out) {
    Layer& layer = m_Layers[layerIndex];
    const AnimatorTransitionDef* chosen = nullptr;
    // The first pass looks only at any-state transitions, the second only at those leaving the
    // current state; the first ready one wins.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const auto& t : layer.def->transitions) {
            bool anyState = t.from.empty();
            if ((pass == 0) != anyState || (!anyState && t.from != layer.current.state->name)) continue;
            if (TransitionReady(layer, t, previousTime)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return false;
    const AnimatorStateDef* target = FindState(layer, chosen->to);
    // Checked before the triggers are consumed, so a transition to an unknown state leaves them
    // set.
    if (!target) return false;
    m_Parameters.ConsumeTriggers(chosen->conditions);
    if (chosen->duration <= 0.0f) {
        out.push_back({AnimatorHappening::Kind::StateExit, layerIndex, layer.current.state});
        Enter(layerIndex, layer.current, target, 0.0f, out);
        return true;
    }
    // The old state stays current and keeps advancing; its StateExit is reported when Update ends
    // the fade. A fade therefore reports enter before exit, while an instant switch reports exit
    // first.
    layer.fadeElapsed = 0.0f;
    layer.fadeDuration = chosen->duration;
    Enter(layerIndex, layer.next, target, 0.0f, out);
    return true;
}

void AnimatorPlayback::Update(float deltaTime, std::vector<AnimatorHappening>& out) {
    // Zero, negative, NaN and infinite steps change nothing and check no transitions.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    for (int i = 0; i < layerCount(); ++i) {
        Layer& layer = m_Layers[i];
        if (!layer.current.state) continue;
        // Taken before Advance moves the time, because the exit-time test needs both ends of the
        // step.
        float previous = layer.current.time;
        Advance(i, layer.current, deltaTime, out);
        if (layer.next.state) {
            Advance(i, layer.next, deltaTime, out);
            // The fade runs on the plain step time, not on the state rates, so a 0.2 s fade takes
            // 0.2 s even at animator speed 0.
            layer.fadeElapsed += deltaTime;
            if (layer.fadeElapsed >= layer.fadeDuration) {
                out.push_back({AnimatorHappening::Kind::StateExit, i, layer.current.state});
                // The new state keeps the time it gathered during the fade instead of starting
                // again. No transition is taken in this step; the layer looks for one in the next.
                layer.current = layer.next;
                layer.next = {};
            }
            continue;
        }
        TryTransition(i, previous, out);
    }
}

void AnimatorPlayback::Play(const std::string& state, int layerIndex, float normalizedTime,
                            std::vector<AnimatorHappening>& out) {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        Log::Warning("Animator: layer " + std::to_string(layerIndex) + " does not exist");
        return;
    }
    Layer& layer = m_Layers[layerIndex];
    const AnimatorStateDef* target = FindState(layer, state);
    if (!target) {
        Log::Warning("Animator: state '" + state + "' does not exist on layer '" + layer.def->name + "'");
        return;
    }
    // Both halves of a running cross-fade have been entered, so both must report an exit, the
    // incoming state first.
    if (layer.next.state) out.push_back({AnimatorHappening::Kind::StateExit, layerIndex, layer.next.state});
    if (layer.current.state) out.push_back({AnimatorHappening::Kind::StateExit, layerIndex, layer.current.state});
    layer.next = {};
    // A start time of NaN or infinity becomes 0, and negative times are raised to 0. Values above
    // 1 are kept.
    Enter(layerIndex, layer.current, target, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f,
          out);
}

int AnimatorPlayback::GetLayerIndex(const std::string& name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (m_Layers[i].def->name == name) return i;
    return -1;
}

float AnimatorPlayback::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? m_Layers[layer].weight : 0.0f;
}

void AnimatorPlayback::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("Animator: layer " + std::to_string(layer) + " does not exist");
        return;
    }
    m_Layers[layer].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

// The length is the authored one, but the speed is worked out now, so it reflects the parameter
// values at the time of the call.
AnimatorStateInfo AnimatorPlayback::Info(const Playing& p) const {
    if (!p.state) return {};
    return {p.state, p.time, p.state->length, Rate(*p.state)};
}

AnimatorStateInfo AnimatorPlayback::GetCurrentStateInfo(int layer) const {
    return layer >= 0 && layer < layerCount() ? Info(m_Layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo AnimatorPlayback::GetNextStateInfo(int layer) const {
    return layer >= 0 && layer < layerCount() ? Info(m_Layers[layer].next) : AnimatorStateInfo{};
}

bool AnimatorPlayback::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && m_Layers[layer].next.state != nullptr;
}

} // namespace Engine
