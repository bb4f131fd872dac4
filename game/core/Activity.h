#pragma once
// A two-state activity (inactive at creation) whose start and stop others may
// veto. Active changes only through the four operations below, and a
// transition always sets Active before its listeners run.
#include "game/core/CallbackList.h"

namespace Emberwild {

class Activity {
public:
    using TryerDelegate = Delegate<bool()>;
    using Listener = Delegate<void()>;

    Activity() = default;
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    bool Active() const { return m_Active; }

    void AddStartTryer(TryerDelegate tryer) { m_StartTryers.Add(std::move(tryer)); }
    void AddStopTryer(TryerDelegate tryer) { m_StopTryers.Add(std::move(tryer)); }
    void AddStartListener(Listener listener) { m_OnStart.Add(std::move(listener)); }
    void AddStopListener(Listener listener) { m_OnStop.Add(std::move(listener)); }
    void RemoveStartListener(const Listener& listener) { m_OnStart.Remove(listener); }
    void RemoveStopListener(const Listener& listener) { m_OnStop.Remove(listener); }

    // True when the activity started. With no start tryer at all it never
    // starts: nobody checked that it may, which is worth a warning.
    bool TryStart();
    // True when the activity stopped. With no stop tryer it refuses silently;
    // only ForceStop can end it then.
    bool TryStop();
    void ForceStart();
    void ForceStop();

private:
    // The first refusal ends the round; later tryers are not asked.
    static bool AllApprove(CallbackList<bool()>& tryers);

    bool m_Active = false;
    CallbackList<bool()> m_StartTryers;
    CallbackList<bool()> m_StopTryers;
    CallbackList<void()> m_OnStart;
    CallbackList<void()> m_OnStop;
};

} // namespace Emberwild
