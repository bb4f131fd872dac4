#pragma once
// Lowers the transform it sits on (the camera root) while the player crouches.
#include <optional>

#include "engine/core/Routine.h"
#include "game/core/PlayerBehaviour.h"

namespace Emberwild {

class RootHeightHandler : public PlayerBehaviour {
public:
    float m_CrouchOffset = -1.0f; // vertical offset while crouched
    float m_CrouchSpeed = 5.0f;   // units per second

    float currentOffset() const { return m_CurrentOffsetOnY; }

protected:
    void Start() override;

private:
    void MoveTo(float offset);
    Engine::Routine C_MoveTo(float offset);

    float m_CurrentOffsetOnY = 0.0f;
    float m_InitialHeight = 0.0f;
    std::optional<Engine::RoutineHandle> m_Routine;
};

} // namespace Emberwild
