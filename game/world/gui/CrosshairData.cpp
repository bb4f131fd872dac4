/*
 * Tints a crosshair by what the player's ray hits and, for the four-arm kind, eases the arms
 * towards a spread chosen from the movement state. CrosshairData::Update picks colour and target
 * each time it runs, and DynamicCrosshair applies them to whichever arm images exist. The spread
 * last applied is kept in m_Distance, which is where the next easing step starts.
 */
#include "game/world/gui/CrosshairData.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerEventHandler.h"
#include "game/vitals/IDamageable.h"
#include "game/world/RaycastData.h"

using namespace Engine;

namespace Emberwild::GUISystem {
namespace {

void Place(const Ref<Image>& arm, Vector2 position) {
    if (!arm) return;
    if (RectTransform* rect = arm->GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

// A body part that takes hits: the object of the collider carries something damageable.
bool OnEntity(const PlayerEventHandler& player) {
    // The shared_ptr is held in a local so the raycast data stays alive while its hit object is
    // examined.
    const std::shared_ptr<RaycastData> data = player.RaycastData.Get();
    if (!data || !data->HitInfo().collider) return false;
    const GameObject* object = data->HitObject();
    return object && object->GetComponent<IDamageable>() != nullptr;
}

} // namespace

void DynamicCrosshair::SetDistance(float distance) {
    // Stored even when arms are missing, because Update reads it back as the current spread.
    m_Distance = distance;
    Place(m_Left, {-distance, 0.0f});
    Place(m_Right, {distance, 0.0f});
    Place(m_Down, {0.0f, -distance});
    Place(m_Up, {0.0f, distance});
}

void DynamicCrosshair::SetColor(Color color) {
    for (const Ref<Image>* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
        if (*arm) (*arm)->color = color;
}

void DynamicCrosshair::SetActive(bool active) {
    for (const Ref<Image>* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
        if (*arm) (*arm)->SetEnabled(active);
}

void CrosshairData::Update(const PlayerEventHandler& player) {
    const Color color = OnEntity(player) ? m_OnEntityColor : m_NormalColor;
    if (m_Type == CrosshairType::Dynamic && m_Crosshair.HasArms()) {
        m_Crosshair.SetColor(color);
        float target = m_IdleDistance;
        // The first active state wins: a player who runs and jumps at once gets the run distance,
        // 48 by default, not the jump distance of 54.
        if (player.Crouch.Active())
            target = m_CrouchDistance;
        else if (player.Walk.Active())
            target = m_WalkDistance;
        else if (player.Run.Active())
            target = m_RunDistance;
        else if (player.Jump.Active())
            target = m_JumpDistance;
        const float current = m_Crosshair.m_Distance;
        // Moves a share of the remaining gap that grows with frame time. From 32 towards 48 with a
        // 0.02 s frame the share is 0.2, giving 35.2. The cap at 1 makes frames of 0.1 s or longer
        // land on the target instead of overshooting it.
        m_Crosshair.SetDistance(current + (target - current) * std::min(1.0f, Time::deltaTime() * 10.0f));
    } else if (m_Type == CrosshairType::Simple && m_Image) {
        m_Image->color = color;
    }
}

void CrosshairData::SetActive(bool active) {
    if (m_Type == CrosshairType::Dynamic) {
        m_Crosshair.SetActive(active);
        return;
    }
    if (!m_Image) return;
    m_Image->SetEnabled(active);
    // The size is applied on hiding as well as showing, so a changed m_Size takes effect at the
    // next SetActive call.
    if (RectTransform* rect = m_Image->GetComponent<RectTransform>()) rect->SetSizeDelta(m_Size);
}

} // namespace Emberwild::GUISystem
