/*
 * Carries out the transitions of an activity: the Try forms need the approval of the tryers, the
 * Force forms ask nobody, and a request for the state already held changes nothing and calls no
 * listener.
 */
#include "game/core/Activity.h"

#include "game/core/EventLog.h"

namespace Emberwild {

bool Activity::AllApprove(CallbackList<bool()>& tryers) {
    auto snapshot = tryers.Current();
    // A tryer whose target is gone is passed over, so a round with no living tryer approves.
    for (const TryerDelegate& tryer : *snapshot)
        if (tryer.IsTargetAlive() && !tryer()) return false;
    return true;
}

bool Activity::TryStart() {
    if (m_Active) return false;
    if (m_StartTryers.Empty()) {
        EventLog::Warning("[Activity] - You tried to start an activity which has no tryer (if no one checks if the "
                          "activity can start, it won't start).");
        return false;
    }
    if (!AllApprove(m_StartTryers)) return false;
    m_Active = true;
    m_OnStart.Invoke();
    return true;
}

bool Activity::TryStop() {
    if (!m_Active || m_StopTryers.Empty()) return false;
    if (!AllApprove(m_StopTryers)) return false;
    m_Active = false;
    m_OnStop.Invoke();
    return true;
}

void Activity::ForceStart() {
    if (m_Active) return;
    m_Active = true;
    m_OnStart.Invoke();
}

void Activity::ForceStop() {
    if (!m_Active) return;
    m_Active = false;
    m_OnStop.Invoke();
}

} // namespace Emberwild
