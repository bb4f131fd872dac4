#pragma once
// Sleeping through the night: the clock is run forward to the wake-up hour
// (fast at first, slowing towards the end) while the player's body parts
// are switched off; the bag becomes the last sleep position.
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Collider;
}

namespace Emberwild {

class SleepingBag;
class TimeOfDay;

class PlayerSleepHandler : public PlayerBehaviour {
public:
    float m_SleepSpeed = 0.33f;      // days per second at first
    float m_SleepFinishPause = 2.0f; // seconds asleep after the wake-up hour
    int m_GetUpHour = 8;
    std::vector<Engine::Ref<Engine::Collider>> m_CollidersToDisable;
    std::vector<Engine::Ref<Engine::GameObject>> m_ObjectsToDisable;
    std::vector<Engine::Ref<Engine::Component>> m_BehavioursToDisable;

    bool Try_StartSleeping(Engine::Ref<SleepingBag>& bag);
    void EnableStuff(bool enable);
    // Hours from `hour` to the wake-up hour; the evening from 18:00 counts
    // towards the next morning. Negative for a day-time start.
    float HoursToSleep(float hour) const;

protected:
    void Start() override;

private:
    Engine::Routine C_Sleep(Engine::Ref<SleepingBag> bag);
    // Runs the clock to the wake-up hour without ever stepping past it.
    Engine::Routine RunClock(TimeOfDay& clock);
    Engine::Routine ReturnToPlace();

    Engine::Vector3 m_BeforeSleepPosition;
    Engine::Quaternion m_BeforeSleepRotation;
};

} // namespace Emberwild
