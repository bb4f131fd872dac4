/*
 * Validates one well-formed controller, then the same controller with a single fault put in per
 * case. Each case pairs an edit with a phrase that must occur in one of the errors Validate
 * returns, so the wording of those messages is part of what is tested.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

using namespace Engine;
using T = AnimatorParameterType;
using M = AnimatorConditionMode;

namespace {

// The edits below reach in by index: states[0] is A, states[1] is B, transitions[0] runs from A to
// B on Go. That trigger is its only condition, so clearing the conditions leaves it with no way to
// fire.
AnimatorController Sound() {
    AnimatorController c{.name = "c", .parameters = {{"Go", T::Trigger}, {"Speed", T::Float}}};
    c.layers = {{.name = "Base",
                 .states = {{.name = "A"}, {.name = "B", .speedParameter = "Speed"}},
                 .transitions = {{.from = "A", .to = "B", .conditions = {{"Go", M::If}}}}}};
    return c;
}

bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(), [&](const auto& e) { return e.find(part) != std::string::npos; });
}

} // namespace

TEST(AnimatorController, SoundControllerValidates) { EXPECT_TRUE(Sound().Validate().empty()); }

TEST(AnimatorController, ValidateNamesEachAuthoringFault) {
    struct Case {
        const char* fault;
        // A plain function pointer, so the edits must be lambdas without captures.
        void (*edit)(AnimatorController&);
        const char* expected;
    };
    // Go exists but is a Trigger: using it with Greater or as speedParameter tests the type check,
    // not the lookup of the name.
    const Case cases[] = {
        {"duplicate parameter",
         [](AnimatorController& c) {
             c.parameters.push_back({"Go", T::Bool});
         },
         "duplicate parameter"},
        {"duplicate state", [](AnimatorController& c) { c.layers[0].states.push_back({.name = "A"}); },
         "duplicate state"},
        {"zero length", [](AnimatorController& c) { c.layers[0].states[0].length = 0.0f; }, "length"},
        {"unknown target", [](AnimatorController& c) { c.layers[0].transitions[0].to = "Z"; }, "unknown target"},
        {"unknown source", [](AnimatorController& c) { c.layers[0].transitions[0].from = "Z"; }, "unknown source"},
        {"unknown parameter", [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "Q"; },
         "unknown parameter"},
        {"mode vs type", [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].mode = M::Greater; },
         "does not fit"},
        {"never fires", [](AnimatorController& c) { c.layers[0].transitions[0].conditions.clear(); }, "neither"},
        {"bad speed parameter", [](AnimatorController& c) { c.layers[0].states[1].speedParameter = "Go"; },
         "speed parameter"},
        {"bad default", [](AnimatorController& c) { c.layers[0].defaultState = "Z"; }, "default state"},
        {"no layers", [](AnimatorController& c) { c.layers.clear(); }, "no layers"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, or the faults would pile up and one could hide another.
        AnimatorController controller = Sound();
        c.edit(controller);
        EXPECT_TRUE(Mentions(controller.Validate(), c.expected)) << c.fault;
    }
}
