/*
 * Describes the animation of the cannibal and the deer as plain data: parameters, states with
 * keyframes, and transitions between them. Both share the same movement transitions and a separate
 * layer for flinching, and differ in body paths, timings and dying. Each controller is built on
 * first use, then handed out as one shared constant. States, parameters, body parts and event
 * functions are tied together only by their names, so a misspelt one is not caught by the
 * compiler.
 */
#include "content/creatures/CreatureControllers.h"

#include <string>
#include <vector>

using namespace Engine;
using M = AnimatorConditionMode;
using T = AnimatorParameterType;

namespace Emberwild::Content {
namespace {

// Keys set position as well as rotation, so `rest` must be the limb's real local position, or the
// limb would jump away from its joint.
struct Limb {
    const char* path;
    Vector3 rest; // local position
    float phase;  // 1 swings forward first, -1 backward
};

// A loop that swings every limb about x by `degrees`, in `length` seconds.
std::vector<TransformTrack> Swing(const std::vector<Limb>& limbs, float degrees, float length) {
    std::vector<TransformTrack> tracks;
    for (const Limb& limb : limbs) {
        // With 25 degrees and phase -1 the keys are -25, 25, -25. The last key equals the first,
        // so the loop closes without a jump.
        const float a = degrees * limb.phase;
        tracks.push_back({limb.path,
                          {{0.0f, limb.rest, Quaternion::Euler({a, 0, 0})},
                           {length * 0.5f, limb.rest, Quaternion::Euler({-a, 0, 0})},
                           {length, limb.rest, Quaternion::Euler({a, 0, 0})}}});
    }
    return tracks;
}

// Zero degrees makes all three keys equal. Idle still needs these tracks, as they bring the limbs
// back to rest after walking or running.
std::vector<TransformTrack> Still(const std::vector<Limb>& limbs) { return Swing(limbs, 0.0f, 1.0f); }

std::vector<AnimatorParameter> Parameters(bool canDie) {
    std::vector<AnimatorParameter> p = {{"Walk", T::Bool},      {"Run", T::Bool},
                                        {"Eat", T::Bool},       {"Get Hit Amount", T::Float},
                                        {"Attack", T::Trigger}, {"Get Hit", T::Trigger}};
    // Only a controller with a Dying state needs this trigger.
    if (canDie) p.push_back({"Die", T::Trigger});
    return p;
}

// Idle, Walk and Run follow the bools; eating starts from rest; an attack
// swing starts from any of the moving states and returns to Idle.
std::vector<AnimatorTransitionDef> MovementTransitions() {
    // Run is listed before Walk, which matters when both bools are set and transitions are tried
    // in order. Leaving Run needs two conditions, so that with Run off the Walk bool alone picks
    // the target. Attack has no condition: exit time 1 lets the whole swing play before Idle.
    std::vector<AnimatorTransitionDef> t = {
        {.from = "Idle", .to = "Run", .conditions = {{"Run", M::If}}, .duration = 0.15f},
        {.from = "Idle", .to = "Walk", .conditions = {{"Walk", M::If}}, .duration = 0.15f},
        {.from = "Idle", .to = "Eat", .conditions = {{"Eat", M::If}}, .duration = 0.2f},
        {.from = "Walk", .to = "Run", .conditions = {{"Run", M::If}}, .duration = 0.15f},
        {.from = "Walk", .to = "Idle", .conditions = {{"Walk", M::IfNot}}, .duration = 0.15f},
        {.from = "Run", .to = "Walk", .conditions = {{"Run", M::IfNot}, {"Walk", M::If}}, .duration = 0.15f},
        {.from = "Run", .to = "Idle", .conditions = {{"Run", M::IfNot}, {"Walk", M::IfNot}}, .duration = 0.15f},
        {.from = "Eat", .to = "Idle", .conditions = {{"Eat", M::IfNot}}, .duration = 0.2f},
        {.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.1f},
    };
    // Eat is left out, so a feeding creature passes through Idle before it can attack.
    for (const char* from : {"Idle", "Walk", "Run"})
        t.push_back({.from = from, .to = "Attack", .conditions = {{"Attack", M::If}}});
    return t;
}

// A layer of its own lets the flinch play over whatever the base layer is doing. Its default
// weight is 0, so nothing shows until the weight is raised. `rest` must be the local position of
// the part at `flinchPath`.
AnimatorLayerDef HitLayer(const char* flinchPath, Vector3 rest) {
    AnimatorLayerDef hit{.name = "Hit", .defaultWeight = 0.0f};
    hit.states = {{.name = "None", .loop = true},
                  {.name = "Get Hit",
                   .length = 0.35f,
                   .tracks = {{flinchPath,
                               {{0.0f, rest, Quaternion::Identity()},
                                {0.1f, rest, Quaternion::Euler({-25, 0, 0})},
                                {0.35f, rest, Quaternion::Identity()}}}}}};
    // The way back has no condition; the flinch returns to None when its 0.35 seconds are over.
    hit.transitions = {{.from = "None", .to = "Get Hit", .conditions = {{"Get Hit", M::If}}},
                       {.from = "Get Hit", .to = "None", .hasExitTime = true, .exitTime = 1.0f}};
    return hit;
}

// Times are fractions of the clip, not seconds. In the cannibal's 0.6 s swing the sound comes at
// 0.12 s and the damage at 0.33 s; in the deer's 0.5 s clip at 0.1 and 0.275 s.
std::vector<AnimationEventDef> AttackEvents() {
    return {{.normalizedTime = 0.2f, .function = "PlayAttackSounds"},
            {.normalizedTime = 0.55f, .function = "OnAnimationDamage"}};
}

// Each arm has the opposite phase to the leg on its side, as in a human walk. The list holds arms
// too, despite its name.
const std::vector<Limb> kHumanLegs = {{"Pelvis/Left Thigh", {-0.11f, -0.3f, 0}, 1.0f},
                                      {"Pelvis/Right Thigh", {0.11f, -0.3f, 0}, -1.0f},
                                      {"Pelvis/Spine/Left Upper Arm", {-0.3f, 0.1f, 0}, -1.0f},
                                      {"Pelvis/Spine/Right Upper Arm", {0.3f, 0.1f, 0}, 1.0f}};

} // namespace

// The lambda runs once, on the first call; later calls share the same controller, which is const
// because all cannibals use it.
std::shared_ptr<const AnimatorController> CannibalController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Cannibal";
        c->parameters = Parameters(true);
        AnimatorLayerDef base{.name = "Base"};
        const Vector3 spine{0, 0.35f, 0};
        // Repeats the right upper arm's rest position from kHumanLegs; if only one changes, the
        // arm shifts whenever an attack starts.
        const Vector3 arm{0.3f, 0.1f, 0};
        // The length is given twice, to the state and to Swing, and the two must agree, or the
        // loop would be cut short or stall. Run doubles the angle and halves the time of Walk.
        base.states = {{.name = "Idle", .loop = true, .tracks = Still(kHumanLegs)},
                       {.name = "Walk", .length = 1.0f, .loop = true, .tracks = Swing(kHumanLegs, 25.0f, 1.0f)},
                       {.name = "Run", .length = 0.5f, .loop = true, .tracks = Swing(kHumanLegs, 50.0f, 0.5f)},
                       {.name = "Eat",
                        .length = 1.5f,
                        .loop = true,
                        .tracks = {{"Pelvis/Spine",
                                    {{0.0f, spine, Quaternion::Euler({40, 0, 0})},
                                     {0.75f, spine, Quaternion::Euler({55, 0, 0})},
                                     {1.5f, spine, Quaternion::Euler({40, 0, 0})}}}}},
                       {.name = "Attack",
                        .length = 0.6f,
                        .events = AttackEvents(),
                        .tracks = {{"Pelvis/Spine/Right Upper Arm",
                                    {{0.0f, arm, Quaternion::Euler({-150, 0, 0})},
                                     {0.3f, arm, Quaternion::Euler({-40, 0, 0})},
                                     {0.6f, arm, Quaternion::Identity()}}}}},
                       // Falls backwards onto the ground over a second and stays there.
                       {.name = "Dying",
                        .length = 1.0f,
                        .tracks = {{"Pelvis",
                                    {{0.0f, {0, 0.95f, 0}, Quaternion::Identity()},
                                     {0.7f, {0, 0.35f, -0.3f}, Quaternion::Euler({-60, 0, 0})},
                                     {1.0f, {0, 0.15f, -0.5f}, Quaternion::Euler({-90, 0, 0})}}}}}};
        base.transitions = MovementTransitions();
        // Inserting at the front puts dying ahead of the movement transitions of the same state.
        // Dying is not in the list and no transition leads out of it, so the body stays down.
        for (const char* from : {"Idle", "Walk", "Run", "Eat", "Attack"})
            base.transitions.insert(base.transitions.begin(),
                                    {.from = from, .to = "Dying", .conditions = {{"Die", M::If}}});
        // `base` is copied into the list here, so its states and transitions must be complete by
        // now.
        c->layers = {base, HitLayer("Pelvis/Spine", spine)};
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> DeerController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        // Diagonal legs share a phase: front left moves with back right, and front right with back
        // left, which gives a trot.
        const std::vector<Limb> legs = {{"Body/Front Left Leg", {-0.16f, -0.6f, 0.5f}, 1.0f},
                                        {"Body/Front Right Leg", {0.16f, -0.6f, 0.5f}, -1.0f},
                                        {"Body/Back Left Leg", {-0.16f, -0.6f, -0.5f}, -1.0f},
                                        {"Body/Back Right Leg", {0.16f, -0.6f, -0.5f}, 1.0f}};
        // The head's rest position, used by the attack and the flinch. Eat uses positions of its
        // own instead, lower and further forward, to bring the head down to the ground.
        const Vector3 head{0, 0.5f, 0.85f};
        auto c = std::make_shared<AnimatorController>();
        c->name = "Deer";
        // No Die trigger, in keeping with the states below, which have no Dying.
        c->parameters = Parameters(false);
        AnimatorLayerDef base{.name = "Base"};
        base.states = {{.name = "Idle", .loop = true, .tracks = Still(legs)},
                       {.name = "Walk", .length = 0.9f, .loop = true, .tracks = Swing(legs, 20.0f, 0.9f)},
                       {.name = "Run", .length = 0.45f, .loop = true, .tracks = Swing(legs, 40.0f, 0.45f)},
                       {.name = "Eat",
                        .length = 2.0f,
                        .loop = true,
                        .tracks = {{"Body/Head",
                                    {{0.0f, {0, -0.2f, 1.0f}, Quaternion::Euler({60, 0, 0})},
                                     {1.0f, {0, -0.25f, 1.0f}, Quaternion::Euler({70, 0, 0})},
                                     {2.0f, {0, -0.2f, 1.0f}, Quaternion::Euler({60, 0, 0})}}}}},
                       {.name = "Attack",
                        .length = 0.5f,
                        .events = AttackEvents(),
                        .tracks = {{"Body/Head",
                                    {{0.0f, head, Quaternion::Euler({30, 0, 0})},
                                     {0.25f, head, Quaternion::Euler({-20, 0, 0})},
                                     {0.5f, head, Quaternion::Identity()}}}}}};
        // These shared transitions name Attack, so the deer needs a state of that name even though
        // AddDeerMind gives it no attack action.
        base.transitions = MovementTransitions();
        c->layers = {base, HitLayer("Body/Head", head)};
        return c;
    }();
    return controller;
}

} // namespace Emberwild::Content
