#pragma once
// An observable quantity. Listeners take no argument: while they run, Get()
// already holds the new value and GetLastValue() the one before the set.
#include <optional>
#include <utility>

#include "game/core/CallbackList.h"
#include "game/core/ValueEquality.h"

namespace Emberwild {

template <class T> class Value {
public:
    using Listener = Delegate<void()>;
    // Gets the value before the set and the requested one; returns what is stored.
    using Filter = Delegate<T(T lastValue, T newValue)>;

    explicit Value(T initialValue) : m_CurrentValue(initialValue), m_LastValue(std::move(initialValue)) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    T Get() const { return m_CurrentValue; }
    T GetLastValue() const { return m_LastValue; }

    // For references: false while the current value is missing, even for a missing argument.
    bool Is(const T& value) const {
        if (Equality::IsMissing(m_CurrentValue)) return false;
        return Equality::Equal(m_CurrentValue, value);
    }

    void AddChangeListener(Listener listener) { m_Set.Add(std::move(listener)); }
    void RemoveChangeListener(const Listener& listener) { m_Set.Remove(listener); }

    // At most one filter: a second call replaces the first.
    void SetFilter(Filter filter) { m_Filter = std::move(filter); }

    // Listeners run only when the stored value differs from the one before.
    void Set(T value) {
        Store(std::move(value));
        if (Changed()) m_Set.Invoke();
    }
    void SetAndForceUpdate(T value) {
        Store(std::move(value));
        m_Set.Invoke();
    }
    void SetAndDontUpdate(T value) { Store(std::move(value)); }

private:
    using Equality = ValueEquality<T>;

    void Store(T value) {
        m_LastValue = m_CurrentValue;
        m_CurrentValue = value;
        if (m_Filter && m_Filter->IsTargetAlive()) m_CurrentValue = (*m_Filter)(m_LastValue, std::move(value));
    }

    // A missing last reference always counts as a change, even to missing.
    bool Changed() const {
        if (Equality::IsMissing(m_LastValue)) return true;
        return !Equality::Equal(m_LastValue, m_CurrentValue);
    }

    CallbackList<void()> m_Set;
    std::optional<Filter> m_Filter;
    T m_CurrentValue;
    T m_LastValue;
};

} // namespace Emberwild
