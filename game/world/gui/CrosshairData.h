#pragma once
// One crosshair look: a single image, or four arms that spread with the
// player's movement. Tinted while the ray is on a creature's hit box.
#include <string>

#include "engine/core/Ref.h"
#include "base/math/Color.h"
#include "base/math/Vector2.h"

namespace Engine {
class Image;
}

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::GUISystem {

enum class CrosshairType { Simple = 0, Dynamic = 1 };

class DynamicCrosshair {
public:
    float m_Distance = 0.0f;
    Engine::Ref<Engine::Image> m_Left, m_Right, m_Down, m_Up;

    void SetDistance(float distance);
    void SetColor(Engine::Color color);
    void SetActive(bool active);
    bool HasArms() const { return m_Left && m_Right && m_Down && m_Up; }
};

class CrosshairData {
public:
    std::string m_ItemName;
    bool m_HideWhenAiming = true;
    Engine::Color m_NormalColor = Engine::Color::White();
    Engine::Color m_OnEntityColor{1.0f, 0.0f, 0.0f, 1.0f};
    CrosshairType m_Type = CrosshairType::Simple;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Vector2 m_Size{64.0f, 64.0f};
    DynamicCrosshair m_Crosshair;
    float m_IdleDistance = 32.0f;
    float m_CrouchDistance = 24.0f;
    float m_WalkDistance = 36.0f;
    float m_RunDistance = 48.0f;
    float m_JumpDistance = 54.0f;

    void Update(const PlayerEventHandler& player);
    void SetActive(bool active);
};

} // namespace Emberwild::GUISystem
