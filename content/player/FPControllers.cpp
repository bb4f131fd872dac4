/*
 * Builds the first-person animation controllers for melee weapons, bow, spear, hitscan guns and
 * torch. Common supplies the shared states, parameters and transitions; a controller then appends
 * its own, and Finish moves the parts into an immutable controller. The motion is keyed on a
 * single pivot, so one clip serves any model hung below it. Each controller is built on first use
 * and shared from then on.
 */
#include "content/player/FPControllers.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

TransformKey Key(float time, Vector3 position, Vector3 euler) { return {time, position, Quaternion::Euler(euler)}; }

// An empty speed name means no parameter drives the playback rate. A named one has to be among the
// parameters given to Common.
AnimatorStateDef State(const char* name, float length, const char* speed, std::vector<TransformKey> keys) {
    AnimatorStateDef s;
    s.name = name;
    s.length = length;
    s.speedParameter = speed;
    s.tracks = {TransformTrack{kFPPivot, std::move(keys)}};
    return s;
}

// The exit time of 1 lets the state play to its end before "Idle" takes over.
AnimatorTransitionDef Back(const char* from) {
    return {.from = from, .to = "Idle", .hasExitTime = true, .exitTime = 1.0f};
}

AnimatorTransitionDef OnTrigger(const char* from, const char* to, const char* trigger) {
    return {.from = from, .to = to, .conditions = {{trigger, AnimatorConditionMode::If}}};
}

// A swing: back over the shoulder, then down through the target and home.
std::vector<TransformKey> Swing() {
    // Starts and ends at the rest pose, so it joins "Idle" without a jump. The strike is lowest at
    // 0.3 seconds, halfway through.
    return {Key(0.0f, {}, {}), Key(0.15f, {0.05f, 0.1f, -0.05f}, {-30.0f, 10.0f, 0.0f}),
            Key(0.3f, {-0.12f, 0.0f, 0.15f}, {30.0f, -25.0f, 0.0f}), Key(0.6f, {}, {})};
}

AnimatorTransitionDef OnBool(const char* from, const char* to, const char* parameter, bool value) {
    return {.from = from,
            .to = to,
            .conditions = {{parameter, value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot}}};
}

// A single key makes a still pose, so the length of 1 second has no visible effect.
AnimatorStateDef Hold(const char* name, Vector3 position, Vector3 euler) {
    AnimatorStateDef s = State(name, 1.0f, "", {Key(0.0f, position, euler)});
    s.loop = true;
    return s;
}

// Every first-person controller shares Idle, Draw and Holster and their two speeds.
struct ControllerParts {
    std::vector<AnimatorParameter> parameters;
    AnimatorLayerDef layer{.name = "Base", .defaultState = "Idle"};
};

ControllerParts Common(std::initializer_list<const char*> floats, std::initializer_list<const char*> triggers,
                       std::initializer_list<const char*> bools = {}) {
    ControllerParts parts;
    // Speeds start at 1, so clips run at their written length until the weapon sets another value.
    for (const char* f : {"Draw Speed", "Holster Speed"}) parts.parameters.push_back({.name = f, .defaultFloat = 1.0f});
    for (const char* f : floats) parts.parameters.push_back({.name = f, .defaultFloat = 1.0f});
    for (const char* t : {"Draw", "Holster"})
        parts.parameters.push_back({.name = t, .type = AnimatorParameterType::Trigger});
    for (const char* t : triggers) parts.parameters.push_back({.name = t, .type = AnimatorParameterType::Trigger});
    for (const char* b : bools) parts.parameters.push_back({.name = b, .type = AnimatorParameterType::Bool});
    // Draw starts from this pose and Holster ends in it, so an item put away and taken out again
    // moves from the same place.
    const Vector3 lowered{0.0f, -0.45f, 0.0f};
    // "Idle" must stay first: TorchController changes it through front().
    parts.layer.states = {Hold("Idle", {}, {}),
                          State("Draw", 0.5f, "Draw Speed", {Key(0.0f, lowered, {40, 0, 0}), Key(0.5f, {}, {})}),
                          State("Holster", 0.5f, "Holster Speed", {Key(0.0f, {}, {}), Key(0.5f, lowered, {40, 0, 0})})};
    // The empty source lets Draw and Holster start from whatever state is playing. Holster gets no
    // way back, so the item stays lowered until Draw is triggered.
    parts.layer.transitions = {OnTrigger("", "Draw", "Draw"), OnTrigger("", "Holster", "Holster"), Back("Draw")};
    return parts;
}

// Takes the parts by value so they can be moved out; callers hand theirs over and must not use
// them again.
std::shared_ptr<const AnimatorController> Finish(const char* name, ControllerParts parts) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->parameters = std::move(parts.parameters);
    c->layers = {std::move(parts.layer)};
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> MeleeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        ControllerParts parts = Common({"Miss Speed", "Hit Speed"}, {"Hit", "Miss"});
        AnimatorStateDef hit = State("Hit", 0.6f, "Hit Speed", Swing());
        // Half of 0.6 seconds is 0.3, the key where the swing reaches its lowest point, so the hit
        // lands as the weapon does. The event time is a fraction of the clip and so keeps in step
        // when "Hit Speed" changes.
        hit.events = {{.normalizedTime = 0.5f, .function = "On_Hit"}};
        AnimatorStateDef miss = State("Miss", 0.6f, "Miss Speed", Swing());
        // Earlier than the hit, at 0.24 seconds, while the weapon is still on its way down.
        miss.events = {{.normalizedTime = 0.4f, .function = "On_Woosh"}};
        parts.layer.states.insert(parts.layer.states.end(), {hit, miss});
        // Both swings start from "Idle" only, so a swing under way is not restarted by another
        // trigger.
        parts.layer.transitions.insert(
            parts.layer.transitions.end(),
            {OnTrigger("Idle", "Hit", "Hit"), OnTrigger("Idle", "Miss", "Miss"), Back("Hit"), Back("Miss")});
        return Finish("FP Melee", std::move(parts));
    }();
    return controller;
}

// The string comes back to the cheek and stays there while aimed.
std::shared_ptr<const AnimatorController> BowController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        ControllerParts parts = Common({"Release Speed"}, {"Release"}, {"Aim"});
        // Upright before the eye, the arrow along the view: the held pose's tilt undone.
        const Vector3 drawn{-0.4f, 0.24f, -0.1f};
        const Vector3 upright{-15.0f, 18.0f, 5.0f};
        // The last key is the first key of "Release", so letting go begins where the draw ended.
        AnimatorStateDef aim = State("Aim", 0.4f, "", {Key(0.0f, {}, {}), Key(0.4f, drawn, upright)});
        // Looping would pull the string again from the rest pose every 0.4 seconds.
        aim.loop = false;
        // Jerks forward by 0.08 within 0.05 seconds, then settles to rest. A release from "Idle"
        // also begins in the drawn pose.
        AnimatorStateDef release =
            State("Release", 0.35f, "Release Speed",
                  {Key(0.0f, drawn, upright), Key(0.05f, drawn + Vector3{0, 0, 0.08f}, upright), Key(0.35f, {}, {})});
        parts.layer.states.insert(parts.layer.states.end(), {aim, release});
        // The release clears "Aim" as it fires, so the release is tried first.
        parts.layer.transitions.insert(parts.layer.transitions.end(),
                                       {OnTrigger("Aim", "Release", "Release"), OnTrigger("Idle", "Release", "Release"),
                                        OnBool("Idle", "Aim", "Aim", true), OnBool("Aim", "Idle", "Aim", false),
                                        Back("Release")});
        return Finish("FP Bow", std::move(parts));
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> SpearController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        ControllerParts parts = Common({"Throw Speed"}, {"Throw"}, {"Ready"});
        const Vector3 back{0.05f, 0.15f, -0.25f};
        // One still pose, unlike the bow's keyed draw: the spear is simply held back until thrown
        // or until "Ready" is cleared.
        AnimatorStateDef ready = Hold("Ready", back, {-20, 0, 0});
        // Starts from the ready pose, lunges forward by 0.15 seconds and then drops out of the
        // way. It ends low, not at rest, and "Back" brings up "Idle" only after that.
        AnimatorStateDef thrown = State("Throw", 0.5f, "Throw Speed",
                                        {Key(0.0f, back, {-20, 0, 0}), Key(0.15f, {0, 0.05f, 0.35f}, {10, 0, 0}),
                                         Key(0.5f, {0, -0.4f, 0}, {40, 0, 0})});
        parts.layer.states.insert(parts.layer.states.end(), {ready, thrown});
        // As with the bow, the throw is listed before the test that "Ready" is off, so that
        // lowering the arm does not win over a throw triggered at the same moment.
        parts.layer.transitions.insert(parts.layer.transitions.end(),
                                       {OnTrigger("Ready", "Throw", "Throw"), OnTrigger("Idle", "Throw", "Throw"),
                                        OnBool("Idle", "Ready", "Ready", true), OnBool("Ready", "Idle", "Ready", false),
                                        Back("Throw")});
        return Finish("FP Spear", std::move(parts));
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> HitscanController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        ControllerParts parts = Common({"Fire Speed", "Fire Type"}, {"Fire"});
        // The aimed pose, used both by "Hold Pose" and as the start of "Aimed Fire"; sharing it
        // keeps an aimed shot from shifting the gun.
        const Vector3 sights{-0.3f, 0.12f, -0.1f};
        // A kick back and up from wherever the gun is held, aimed or not.
        const auto fire = [](const char* name, Vector3 from) {
            // The first and last keys are both the starting pose, so the gun returns to where it
            // was. The kick peaks at 0.04 seconds.
            AnimatorStateDef s = State(
                name, 0.25f, "Fire Speed",
                {Key(0.0f, from, {}), Key(0.04f, from + Vector3{0, 0.01f, -0.06f}, {-12, 0, 0}), Key(0.25f, from, {})});
            // The sound comes at once; the shell follows at 0.2 * 0.25 = 0.05 seconds, just after
            // the peak of the kick.
            s.events = {{.normalizedTime = 0.0f, .function = "PlaySound", .intParameter = 0},
                        {.normalizedTime = 0.2f, .function = "SpawnObject", .stringParameter = "Shell"}};
            return s;
        };
        parts.layer.states.insert(parts.layer.states.end(),
                                  {Hold("Hold Pose", sights, {}), fire("Fire", {}), fire("Aimed Fire", sights)});
        // "Back" leads to "Idle", which would drop the gun from the sights after each aimed shot,
        // so the target is replaced.
        AnimatorTransitionDef backToSights = Back("Aimed Fire");
        backToSights.to = "Hold Pose";
        // One trigger serves both stances: the state the gun is in decides whether "Fire" or
        // "Aimed Fire" plays.
        parts.layer.transitions.insert(parts.layer.transitions.end(),
                                       {OnTrigger("Idle", "Fire", "Fire"), OnTrigger("Hold Pose", "Aimed Fire", "Fire"),
                                        Back("Fire"), backToSights});
        return Finish("FP Hitscan", std::move(parts));
    }();
    return controller;
}

// Held up, the flame gently rising and falling.
std::shared_ptr<const AnimatorController> TorchController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        ControllerParts parts = Common({}, {});
        // Reworks the shared "Idle" in place, so its name, its looping and the transitions to it
        // stay valid.
        AnimatorStateDef& idle = parts.layer.states.front();
        idle.length = 2.0f;
        // The first and last keys are equal, so the 2 second loop repeats without a jerk; the
        // length above must match the last key's time.
        idle.tracks = {
            TransformTrack{kFPPivot, {Key(0.0f, {}, {}), Key(1.0f, {0, 0.01f, 0}, {-2, 0, 0}), Key(2.0f, {}, {})}}};
        return Finish("FP Torch", std::move(parts));
    }();
    return controller;
}

} // namespace Emberwild::Content
