#pragma once
// An ordered multicast list of delegates.
//
// Contract: adding appends (the same delegate added twice runs twice);
// removing drops the most recent registration only; calling runs every entry
// in the order of adding. A dispatch iterates a snapshot of the list, so
// callbacks that add or remove entries while it runs change the next
// dispatch, never the running one. Entries whose target is gone are skipped
// and dropped.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

template <class Signature> class CallbackList {
public:
    using Callback = Delegate<Signature>;
    using Snapshot = std::shared_ptr<const std::vector<Callback>>;

    void Add(Callback callback) {
        if (!callback.IsSet()) return;
        Writable().push_back(std::move(callback));
    }

    // Returns whether a registration was removed.
    bool Remove(const Callback& callback) {
        if (!m_Entries) return false;
        auto found = std::find(m_Entries->rbegin(), m_Entries->rend(), callback);
        if (found == m_Entries->rend()) return false;
        auto index = static_cast<std::ptrdiff_t>(std::distance(found, m_Entries->rend()) - 1);
        auto& entries = Writable();
        entries.erase(entries.begin() + index);
        return true;
    }

    // Drops every registration bound to `owner` (an object going away).
    void RemoveTarget(const void* owner) {
        if (!m_Entries) return;
        std::erase_if(Writable(), [owner](const Callback& c) { return c.target() == owner; });
    }
    bool Contains(const Callback& callback) const {
        return m_Entries && std::find(m_Entries->begin(), m_Entries->end(), callback) != m_Entries->end();
    }
    void Clear() { m_Entries.reset(); }
    std::size_t size() const { return Count(); }
    bool empty() const { return Empty(); }

    // Registrations whose target is still alive.
    std::size_t Count() const {
        if (!m_Entries) return 0;
        return static_cast<std::size_t>(
            std::count_if(m_Entries->begin(), m_Entries->end(), [](const Callback& c) { return c.IsTargetAlive(); }));
    }
    bool Empty() const { return Count() == 0; }

    // The entries as they are now, with the gone ones dropped; iterate it to
    // dispatch (it stays valid whatever the callbacks do to the list).
    Snapshot Current() {
        DropGone();
        if (!m_Entries) return EmptySnapshot();
        return m_Entries;
    }

    template <class... A> void Invoke(A&&... args) {
        if (!m_Entries) return;
        Snapshot snapshot = m_Entries;
        bool anyGone = false;
        for (const Callback& callback : *snapshot) {
            if (callback.IsTargetAlive())
                callback(args...);
            else
                anyGone = true;
        }
        if (anyGone) DropGone();
    }

private:
    static Snapshot EmptySnapshot() {
        static const Snapshot empty = std::make_shared<const std::vector<Callback>>();
        return empty;
    }

    // Copy on write: a running dispatch may still hold the old vector.
    std::vector<Callback>& Writable() {
        if (!m_Entries)
            m_Entries = std::make_shared<std::vector<Callback>>();
        else if (m_Entries.use_count() > 1)
            m_Entries = std::make_shared<std::vector<Callback>>(*m_Entries);
        return *m_Entries;
    }

    void DropGone() {
        if (!m_Entries) return;
        auto gone = [](const Callback& c) { return !c.IsTargetAlive(); };
        if (std::none_of(m_Entries->begin(), m_Entries->end(), gone)) return;
        std::erase_if(Writable(), gone);
    }

    std::shared_ptr<std::vector<Callback>> m_Entries;
};

} // namespace Engine
