#pragma once
// Fades and gates a whole widget subtree: alpha multiplies down the tree;
// interactable off makes its selectables ignore input; blocksRaycasts off
// lets the pointer pass through to what lies beneath.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on `object` and above it.
    static State Evaluate(const GameObject& object);
};

} // namespace Engine
