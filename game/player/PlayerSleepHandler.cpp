/*
 * Answers the hub's request to sleep and plays the sleep as a chain of coroutines.
 * Try_StartSleeping marks the player asleep and starts C_Sleep, which records the pose, switches
 * the listed parts off, runs the clock, pauses and eases the player back. Only then are the parts
 * restored and the Sleep activity ended, so anything that tests Sleep stays blocked throughout.
 */
#include "game/player/PlayerSleepHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/SleepingBag.h"
#include "game/world/TimeOfDay.h"

using namespace Engine;

namespace Emberwild {

void PlayerSleepHandler::Start() {
    if (PlayerEventHandler* hub = Player())
        hub->StartSleeping.SetTryer(BindTo<bool(Ref<SleepingBag>&)>(this, &PlayerSleepHandler::Try_StartSleeping));
}

bool PlayerSleepHandler::Try_StartSleeping(Ref<SleepingBag>& bag) {
    PlayerEventHandler* hub = Player();
    if (!hub || hub->Sleep.Active()) return false;
    if (!TimeOfDay::Instance()) {
        Log::Warning("[PlayerSleepHandler] - There is no clock to sleep through; sleeping refused");
        return false;
    }
    // Set before the routine starts, so a second request is refused by the test above while this
    // sleep lasts.
    hub->Sleep.ForceStart();
    StartRoutine(C_Sleep(bag));
    return true;
}

// Null entries are skipped. No earlier state is remembered, so a listed part that was already off
// before sleeping is on afterwards.
void PlayerSleepHandler::EnableStuff(bool enable) {
    for (const Ref<GameObject>& object : m_ObjectsToDisable)
        if (object) object->SetActive(enable);
    for (const Ref<Component>& behaviour : m_BehavioursToDisable)
        if (behaviour) behaviour->SetEnabled(enable);
    for (const Ref<Collider>& collider : m_CollidersToDisable)
        if (collider) collider->SetEnabled(enable);
}

float PlayerSleepHandler::HoursToSleep(float hour) const {
    // With a wake-up hour of 8, 22:00 gives 10 and 7:00 gives 1, while 14:00 gives -6.
    return static_cast<float>(m_GetUpHour) - hour + (hour >= 18.0f ? 24.0f : 0.0f);
}

Routine PlayerSleepHandler::C_Sleep(Ref<SleepingBag> bag) {
    m_BeforeSleepPosition = transform().position();
    m_BeforeSleepRotation = transform().rotation();
    EnableStuff(false);
    if (TimeOfDay* clock = TimeOfDay::Instance()) co_await RunClock(*clock);
    co_await WaitForSeconds{m_SleepFinishPause};
    co_await ReturnToPlace();
    // ReturnToPlace stops once either position or rotation is close enough, so the exact pose is
    // set here to close any remaining gap.
    transform().SetPositionAndRotation(m_BeforeSleepPosition, m_BeforeSleepRotation);
    EnableStuff(true);
    if (PlayerEventHandler* hub = Player()) {
        if (bag) hub->LastSleepPosition.Set(bag->SpawnPosOffset());
        hub->Sleep.ForceStop();
    }
}

// A day-time start counts negative and keeps the first speed to the next
// morning; otherwise the speed falls with the share of the night slept.
Routine PlayerSleepHandler::RunClock(TimeOfDay& clock) {
    // The routine is suspended between frames, so the clock is tested again through this reference
    // before each step.
    const Ref<TimeOfDay> alive(&clock);
    const float hoursToSleep = HoursToSleep(clock.NormalizedTime() * 24.0f);
    // A start at 14:00 turns -6 into 18 hours. A start at exactly 8:00 gives 0 and so runs a full
    // 24.
    const float distance = hoursToSleep > 0.0f ? hoursToSleep : hoursToSleep + 24.0f;
    float speed = m_SleepSpeed, hoursPassed = 0.0f;
    while (alive && hoursPassed < distance) {
        // The speed is in days per second, so 0.33 advances the clock by 7.92 hours each second.
        const float step = Time::deltaTime() * speed * 24.0f;
        // The last step sets the wake-up hour itself instead of adding the step, so a long frame
        // cannot overshoot it.
        if (hoursPassed + step >= distance) {
            clock.SetNormalizedTime(static_cast<float>(m_GetUpHour) / 24.0f);
            break;
        }
        clock.SetNormalizedTime(clock.NormalizedTime() + step / 24.0f);
        hoursPassed += step;
        if (hoursToSleep > 0.0f)
            speed = std::max(m_SleepSpeed * (1.0f - std::clamp(hoursPassed / hoursToSleep, 0.0f, 1.0f)), 0.001f);
        co_await NextFrame{};
    }
}

Routine PlayerSleepHandler::ReturnToPlace() {
    Transform& t = transform();
    while (Vector3::Distance(t.position(), m_BeforeSleepPosition) > 0.01f &&
           Quaternion::Angle(t.rotation(), m_BeforeSleepRotation) > 0.001f) {
        // The cap makes a frame longer than 0.1 s land on the target rather than ask for more than
        // the whole way.
        const float f = std::min(1.0f, Time::deltaTime() * 10.0f);
        t.SetPositionAndRotation(Vector3::Lerp(t.position(), m_BeforeSleepPosition, f),
                                 Quaternion::Slerp(t.rotation(), m_BeforeSleepRotation, f));
        co_await NextFrame{};
    }
}

} // namespace Emberwild
