/*
 * Defines the player's and the cannibal's body animators and attaches the player's to a body. The
 * player has two independent layers: one follows the int "Weapon" through a changing state, the
 * other moves the right arm for aiming and firing. Controllers are built once and shared by every
 * body. States, parameters and bones are matched by name, so a rename has to be made everywhere
 * the string occurs.
 */
#include "content/player/BodyAnimator.h"

#include <string>

#include "content/player/HeldItems.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/multiplayer/WeaponChanging.h"

using namespace Engine;
using M = AnimatorConditionMode;

namespace Emberwild::Content {
namespace {

constexpr const char* kRightArm = "Pelvis/Spine/Right Upper Arm";
// Every key of the arm tracks holds a position as well as a rotation, so this resting place is
// repeated in them to keep the shoulder still.
constexpr Vector3 kRightArmRest{0.3f, 0.1f, 0};

TransformTrack ArmPose(Quaternion pose) { return {kRightArm, {{0.0f, kRightArmRest, pose}}}; }

// Going from 2 to 4: "Holding 2" sees a value other than 2 and enters "Weapon Changing", which
// after 0.25 seconds passes to "Select", where only the test for 4 succeeds. Because "Select"
// reads the value afresh, a further change made during the switch is picked up too.
AnimatorLayerDef WeaponLayer() {
    AnimatorLayerDef base{.name = "Base", .defaultState = "Holding 0"};
    base.states.push_back({.name = "Select", .length = 0.01f});
    base.states.push_back({.name = "Weapon Changing", .length = 0.25f});
    // Runs up to and including the table's size, because 0 means empty hands and item i has the
    // value i + 1. For a value beyond that range no transition leaves "Select".
    for (int value = 0; value <= static_cast<int>(kHeldItems.size()); ++value) {
        const std::string holding = "Holding " + std::to_string(value);
        base.states.push_back({.name = holding, .loop = true});
        const float threshold = static_cast<float>(value);
        base.transitions.push_back(
            {.from = holding, .to = "Weapon Changing", .conditions = {{"Weapon", M::NotEqual, threshold}}});
        base.transitions.push_back({.from = "Select", .to = holding, .conditions = {{"Weapon", M::Equals, threshold}}});
    }
    // Waits for the whole state to play, so the change is not cut short.
    base.transitions.push_back({.from = "Weapon Changing", .to = "Select", .hasExitTime = true, .exitTime = 1.0f});
    return base;
}

AnimatorLayerDef UpperBodyLayer() {
    AnimatorLayerDef upper{.name = "Upper Body"};
    upper.states = {
        {.name = "Rest", .loop = true, .tracks = {ArmPose(Quaternion::Identity())}},
        {.name = "Aiming", .loop = true, .tracks = {ArmPose(Quaternion::Euler({-80, 0, 0}))}},
        {.name = "Firing",
         .length = 0.25f,
         .tracks = {{kRightArm,
                     {{0.0f, kRightArmRest, Quaternion::Euler({-100, 0, 0})},
                      {0.1f, kRightArmRest, Quaternion::Euler({-30, 0, 0})},
                      {0.25f, kRightArmRest, Quaternion::Euler({-80, 0, 0})}}}}},
    };
    // Firing has no source state and may interrupt itself, so a quick second shot restarts the
    // swing. Its last key equals the aiming pose, which makes the return to "Aiming" seamless;
    // "Aim" decides where the arm goes afterwards.
    upper.transitions = {
        {.to = "Firing", .conditions = {{"Fire", M::If}}, .canTransitionToSelf = true},
        {.from = "Rest", .to = "Aiming", .conditions = {{"Aim", M::If}}},
        {.from = "Aiming", .to = "Rest", .conditions = {{"Aim", M::IfNot}}},
        {.from = "Firing", .to = "Aiming", .conditions = {{"Aim", M::If}}, .hasExitTime = true},
        {.from = "Firing", .to = "Rest", .conditions = {{"Aim", M::IfNot}}, .hasExitTime = true},
    };
    return upper;
}

} // namespace

std::shared_ptr<const AnimatorController> PlayerBodyController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Player Body";
        c->parameters = {{"Weapon", AnimatorParameterType::Int},
                         {"Fire", AnimatorParameterType::Trigger},
                         {"Aim", AnimatorParameterType::Bool},
                         {"Body_Vertical", AnimatorParameterType::Float}}; // the owner's look angle
        c->layers = {WeaponLayer(), UpperBodyLayer()};
        return c;
    }();
    return controller;
}

// "Dying" neither loops nor has a way out, so the body stays down; bringing it back takes more
// than clearing a parameter. The pelvis sinks from 0.95 to 0.15 while tipping back 90 degrees.
std::shared_ptr<const AnimatorController> CannibalBodyController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Cannibal Body";
        c->parameters = {{"Die", AnimatorParameterType::Trigger}};
        AnimatorLayerDef base{.name = "Base"};
        // Falls backwards onto the ground over a second and stays there.
        base.states = {{.name = "Alive", .loop = true},
                       {.name = "Dying",
                        .length = 1.0f,
                        .tracks = {{"Pelvis",
                                    {{0.0f, {0, 0.95f, 0}, Quaternion::Identity()},
                                     {0.7f, {0, 0.35f, -0.3f}, Quaternion::Euler({-60, 0, 0})},
                                     {1.0f, {0, 0.15f, -0.5f}, Quaternion::Euler({-90, 0, 0})}}}}}};
        base.transitions = {{.from = "Alive", .to = "Dying", .conditions = {{"Die", M::If}}}};
        c->layers = {base};
        return c;
    }();
    return controller;
}

Animator* AddPlayerBodyAnimator(GameObject& body) {
    auto* animator = body.AddComponent<Animator>(PlayerBodyController());
    // Layer 0 is the weapon layer because PlayerBodyController lists it first; the index and the
    // state name must both match it.
    animator->AddBehaviour<WeaponChanging>(0, "Weapon Changing");
    return animator;
}

} // namespace Emberwild::Content
