/*
 * Slides the local height of its transform between the standing height and a crouched one. Start
 * records the standing height and ties the crouch events to MoveTo, which runs C_MoveTo in physics
 * steps.
 */
#include "game/player/RootHeightHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "base/math/Mathf.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"

using namespace Engine;

namespace Emberwild {

void RootHeightHandler::Start() {
    m_InitialHeight = transform().localPosition().y;
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->Crouch.AddStartListener(BindTo<void()>(this, 1, [this] { MoveTo(m_CrouchOffset); }));
    hub->Crouch.AddStopListener(BindTo<void()>(this, 2, [this] { MoveTo(0.0f); }));
}

// A new target stops the running move, so quick toggles never fight.
void RootHeightHandler::MoveTo(float offset) {
    if (m_Routine) StopRoutine(*m_Routine);
    m_Routine = StartRoutine(C_MoveTo(offset));
}

// The offset lives in a member, so a move cut short goes on from where it stood. At speed 5 and a
// step of 0.02 s each pass moves 0.1, so reaching -1 takes about ten.
Routine RootHeightHandler::C_MoveTo(float offset) {
    while (std::fabs(m_CurrentOffsetOnY - offset) > Mathf::Epsilon) {
        co_await WaitForFixedUpdate{};
        m_CurrentOffsetOnY = Mathf::MoveTowards(m_CurrentOffsetOnY, offset, m_CrouchSpeed * Time::fixedDeltaTime());
        transform().SetLocalPosition({0.0f, m_CurrentOffsetOnY + m_InitialHeight, 0.0f});
    }
}

} // namespace Emberwild
