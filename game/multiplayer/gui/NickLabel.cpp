#include "game/multiplayer/gui/NickLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"

using namespace Engine;

namespace Emberwild {

void NickLabel::Awake() { uiCamera = Camera::main(); }

void NickLabel::OnDisable() { Show(false); }

void NickLabel::Show(bool shown) {
    m_Shown = shown;
    if (nickLabel && nickLabel->gameObject().activeSelf() != shown) nickLabel->gameObject().SetActive(shown);
}

void NickLabel::Place() {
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
    const float angle = lengths < 1e-15f ? 0.0f
                                         : std::acos(std::clamp(Vector3::Dot(forward, toCharacter) / lengths, -1.0f,
                                                                1.0f)) * 57.29578f;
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
