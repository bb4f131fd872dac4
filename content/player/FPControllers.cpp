#include "content/player/FPControllers.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

TransformKey Key(float time, Vector3 position, Vector3 euler) { return {time, position, Quaternion::Euler(euler)}; }

AnimatorStateDef State(const char* name, float length, const char* speed, std::vector<TransformKey> keys) {
    AnimatorStateDef s;
    s.name = name;
    s.length = length;
    s.speedParameter = speed;
    s.tracks = {TransformTrack{kFPPivot, std::move(keys)}};
    return s;
}

AnimatorTransitionDef Back(const char* from) {
    return {.from = from, .to = "Idle", .hasExitTime = true, .exitTime = 1.0f};
}

AnimatorTransitionDef OnTrigger(const char* from, const char* to, const char* trigger) {
    return {.from = from, .to = to, .conditions = {{trigger, AnimatorConditionMode::If}}};
}

// A swing: back over the shoulder, then down through the target and home.
std::vector<TransformKey> Swing() {
    return {Key(0.0f, {}, {}), Key(0.15f, {0.05f, 0.1f, -0.05f}, {-30.0f, 10.0f, 0.0f}),
            Key(0.3f, {-0.12f, 0.0f, 0.15f}, {30.0f, -25.0f, 0.0f}), Key(0.6f, {}, {})};
}

} // namespace

std::shared_ptr<const AnimatorController> MeleeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "FP Melee";
        for (const char* f : {"Draw Speed", "Holster Speed", "Miss Speed", "Hit Speed"})
            c->parameters.push_back({.name = f, .defaultFloat = 1.0f});
        for (const char* t : {"Draw", "Holster", "Hit", "Miss"})
            c->parameters.push_back({.name = t, .type = AnimatorParameterType::Trigger});
        const Vector3 lowered{0.0f, -0.45f, 0.0f};
        AnimatorStateDef idle = State("Idle", 1.0f, "", {Key(0.0f, {}, {})});
        idle.loop = true;
        AnimatorStateDef hit = State("Hit", 0.6f, "Hit Speed", Swing());
        hit.events = {{.normalizedTime = 0.5f, .function = "On_Hit"}};
        AnimatorStateDef miss = State("Miss", 0.6f, "Miss Speed", Swing());
        miss.events = {{.normalizedTime = 0.4f, .function = "On_Woosh"}};
        AnimatorLayerDef layer{.name = "Base", .defaultState = "Idle"};
        layer.states = {idle, State("Draw", 0.5f, "Draw Speed", {Key(0.0f, lowered, {40, 0, 0}), Key(0.5f, {}, {})}),
                        State("Holster", 0.5f, "Holster Speed", {Key(0.0f, {}, {}), Key(0.5f, lowered, {40, 0, 0})}),
                        hit, miss};
        layer.transitions = {OnTrigger("", "Draw", "Draw"),
                             OnTrigger("", "Holster", "Holster"),
                             OnTrigger("Idle", "Hit", "Hit"),
                             OnTrigger("Idle", "Miss", "Miss"),
                             Back("Draw"),
                             Back("Hit"),
                             Back("Miss")};
        c->layers = {layer};
        return c;
    }();
    return controller;
}

} // namespace Emberwild::Content
