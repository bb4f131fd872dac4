/*
 * Turns each drop in the local player's health into a fading flash and a direction arrow. Nothing
 * happens until SetPlayer adds the listener; after that, a drop starts the faders and the hit is
 * kept in world space. While the indicator fader runs, Update works the arrow out again from that
 * stored hit, the player's position and the view, so moving or turning changes the angle.
 */
#include "game/items/gui/DamageGUI.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"

namespace Emberwild::GUISystem {

void DamageGUI::SetPlayer() {
    if (m_Bound) m_Bound->ChangeHealth.RemoveListener({this, &DamageGUI::OnChanged_Health});
    m_Bound = GameController::LocalPlayer;
    if (m_Bound)
        m_Bound->ChangeHealth.AddListener(BindTo<void(const HealthEventData&)>(this, &DamageGUI::OnChanged_Health));
}

void DamageGUI::OnDestroy() {
    if (m_Bound) m_Bound->ChangeHealth.RemoveListener({this, &DamageGUI::OnChanged_Health});
}

void DamageGUI::OnChanged_Health(const HealthEventData& data) {
    if (data.Delta >= 0) return;
    // A loss of 25 asks for a flash of alpha 0.25; the fader caps anything above 1.
    m_BloodScreenFader.DoFadeCycle(*this, std::fabs(data.Delta) / 100.0f);
    // A zero hit point counts as damage without a place: the flash runs, but no new arrow is
    // started.
    if (data.HitPoint == Engine::Vector3::Zero()) return;
    m_LastHitPoint = data.HitPoint;
    m_LastHitDirection = data.HitDirection;
    m_IndicatorFader.DoFadeCycle(*this, 1.0f);
    PlaceIndicator();
}

std::optional<float> DamageGUI::HitAngle(Engine::Vector3 look, Engine::Vector3 toHit) {
    // Seen from above with x to the right and z ahead, counter-clockwise is towards -x.
    const float cross = look.x * toHit.z - look.z * toHit.x;
    // Looking along (0, 0, 1) at a hit towards (1, 0, 0), cross is -1 and dot is 0, which gives
    // -90 degrees, to the right.
    const float dot = look.x * toHit.x + look.z * toHit.z;
    const bool flat = (look.x == 0 && look.z == 0) || (toHit.x == 0 && toHit.z == 0);
    if (flat || !std::isfinite(cross) || !std::isfinite(dot)) return std::nullopt;
    return std::atan2(cross, dot) * 180.0f / std::numbers::pi_v<float>;
}

Engine::Vector3 DamageGUI::LookDirection() const {
    const Engine::Vector3 look = m_Bound ? m_Bound->LookDirection.Get() : Engine::Vector3::Zero();
    // With neither a look direction nor a camera the zero vector is returned, HitAngle gives none
    // and the arrow is hidden.
    if (look != Engine::Vector3::Zero() || !GameController::WorldCamera) return look;
    return GameController::WorldCamera->transform().forward();
}

void DamageGUI::Update() {
    if (m_IndicatorFader.Fading) PlaceIndicator();
}

void DamageGUI::PlaceIndicator() {
    if (!m_Bound || !m_IndicatorRT) return;
    Engine::Vector3 toHit = m_LastHitPoint - m_Bound->transform().position();
    // A hit placed on the body's own centre still says where it came from: against its travel.
    if (toHit.x == 0 && toHit.z == 0) toHit = -m_LastHitDirection;
    const std::optional<float> angle = HitAngle(LookDirection(), toHit);
    ShowIndicator(angle.has_value());
    if (!angle) return;
    m_Angle = *angle;
    const float radians = m_Angle * std::numbers::pi_v<float> / 180.0f;
    const float distance = static_cast<float>(m_IndicatorDistance);
    // At -90 degrees and distance 128 this is (128, 0), right of the centre.
    m_IndicatorRT->layout.anchoredPosition = {-std::sin(radians) * distance, std::cos(radians) * distance};
    if (m_IndicatorSpritePrefix.empty() || m_IndicatorSpriteSteps < 1 || !m_IndicatorFader.m_Image) return;
    const float step = 360.0f / static_cast<float>(m_IndicatorSpriteSteps);
    // With 16 steps, -90 degrees gives -4 because % keeps the sign; adding 16 below makes it 12.
    const int index = static_cast<int>(std::lround(m_Angle / step)) % m_IndicatorSpriteSteps;
    m_IndicatorFader.m_Image->sprite =
        m_IndicatorSpritePrefix + std::to_string((index + m_IndicatorSpriteSteps) % m_IndicatorSpriteSteps);
}

void DamageGUI::ShowIndicator(bool shown) {
    m_IndicatorShown = shown;
    if (m_IndicatorRT) m_IndicatorRT->gameObject().SetActive(shown);
}

} // namespace Emberwild::GUISystem
