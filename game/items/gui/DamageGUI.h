#pragma once
// What a hit looks like on the game screen: a red flash as strong as the
// hit, and an arrow around the screen centre that points where the hit came
// from, turning with the view while it fades.
#include <optional>
#include <string>

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HealthEventData.h"
#include "game/items/gui/GUIBehaviour.h"
#include "game/items/gui/ImageFader.h"

namespace Emberwild::GUISystem {

class DamageGUI : public GUIBehaviour<> {
public:
    ImageFader m_BloodScreenFader;
    Engine::Ref<Engine::RectTransform> m_IndicatorRT;
    ImageFader m_IndicatorFader;
    int m_IndicatorDistance = 128; // screen units from the centre
    Engine::Vector3 m_LastHitPoint;
    Engine::Vector3 m_LastHitDirection; // the blow's travel, for a hit point on the body's centre
    // The arrow is drawn from pictures painted at even steps around the
    // circle ("<prefix><step>", step 0 pointing up, counter-clockwise); no
    // prefix keeps the picture as it is.
    std::string m_IndicatorSpritePrefix;
    int m_IndicatorSpriteSteps = 16;

    // Binds the local player's approved health changes; repeating it moves the binding.
    void SetPlayer();

    float IndicatorAngle() const { return m_Angle; } // degrees, counter-clockwise on screen
    bool IndicatorShown() const { return m_IndicatorShown; }

    // The signed angle from the look to the hit around the up axis (degrees,
    // counter-clockwise seen from above); none when a flattened vector is zero.
    static std::optional<float> HitAngle(Engine::Vector3 look, Engine::Vector3 toHit);

    void Update() override;
    void OnDestroy() override;

private:
    void OnChanged_Health(const HealthEventData& data);
    void PlaceIndicator();
    void ShowIndicator(bool shown);
    Engine::Vector3 LookDirection() const;

    Engine::Ref<PlayerEventHandler> m_Bound;
    float m_Angle = 0.0f;
    bool m_IndicatorShown = false;
};

} // namespace Emberwild::GUISystem
