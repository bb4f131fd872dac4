/*
 * Places a screen label over a character on every late update. Place needs a camera and a
 * character, hides the label by distance and then by view angle, and otherwise projects the head
 * point onto the screen. m_Shown keeps the last decision even while no label exists, so
 * EnsureLabel can create the widget in the matching state.
 */
#include "game/multiplayer/gui/NickLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"

using namespace Engine;

namespace Emberwild {

void NickLabel::Awake() { uiCamera = Camera::main(); }

void NickLabel::OnDisable() { Show(false); }

// The label is the scene's, not the character's: it goes with the character.
void NickLabel::OnDestroy() {
    if (nickLabel) Object::Destroy(&nickLabel->gameObject());
}

Text* NickLabel::EnsureLabel() {
    if (nickLabel) return nickLabel->GetComponent<Text>();
    GameObject* canvas = GameObject::Find("NickLabels");
    if (!canvas) return nullptr;
    GameObject* object = GameObject::Create("NickLabel", &canvas->transform());
    RectTransform* rect = object->AddComponent<RectTransform>();
    rect->layout = {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0.5f, 0.0f}, .sizeDelta = {240, 28}};
    Text* text = object->AddComponent<Text>();
    text->fontSize = 20.0f;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->richText = false; // a name is shown as typed
    nickLabel = rect;
    // Place may have decided on visibility before the widget existed, so the new object takes over
    // that state.
    object->SetActive(m_Shown);
    return text;
}

void NickLabel::Show(bool shown) {
    m_Shown = shown;
    // Place calls this every frame; comparing first keeps SetActive to real changes.
    if (nickLabel && nickLabel->gameObject().activeSelf() != shown) nickLabel->gameObject().SetActive(shown);
}

void NickLabel::Place() {
    // A camera found here is used from the next call on; this one ends without moving or hiding
    // anything.
    if (!uiCamera) {
        uiCamera = Camera::main();
        return;
    }
    if (!character) return;
    const Transform& eye = uiCamera->transform();
    const Vector3 toCharacter = character->position() - eye.position();
    if (toCharacter.Magnitude() > hideDistance) {
        Show(false);
        return;
    }
    const Vector3 forward = eye.forward();
    const float lengths = forward.Magnitude() * toCharacter.Magnitude();
    // The angle comes from the normalised dot product, converted to degrees: a character directly
    // behind gives -1, so 180, which is above the default limit of 90 and hides the label. The
    // clamp matters because rounding can push the quotient just past 1, where acos returns NaN. A
    // near-zero length would divide by almost nothing, so it counts as straight ahead.
    const float angle =
        lengths < 1e-15f ? 0.0f
                         : std::acos(std::clamp(Vector3::Dot(forward, toCharacter) / lengths, -1.0f, 1.0f)) * 57.29578f;
    if (angle > maxViewAngle) {
        Show(false);
        return;
    }
    m_Rotation = eye.rotation();
    if (nickLabel) {
        const Vector3 screen = uiCamera->WorldToScreenPoint(character->position() + headOffset);
        nickLabel->SetScreenPosition({screen.x, screen.y});
    }
    Show(true);
}

} // namespace Emberwild
