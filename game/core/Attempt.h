#pragma once
// A one-shot request that at most one owner (the tryer) may veto; listeners
// run after an approval.
//
// The two forms differ when nobody owns the request: Attempt<> with no tryer
// approves, Attempt<T> and Attempt<T, V> with no tryer refuse. A tryer whose
// target is gone counts as no tryer.
//
// Attempt<T>'s tryer gets the argument by reference and may change it in
// place (damage scaling, for one); the listeners and an lvalue caller then
// see the changed value.
#include <optional>
#include <utility>

#include "game/core/CallbackList.h"

namespace Emberwild {

template <class... Args> class Attempt;

template <> class Attempt<> {
public:
    using TryerDelegate = Delegate<bool()>;
    using Listener = Delegate<void()>;

    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(TryerDelegate tryer) { m_Tryer = std::move(tryer); }
    void AddListener(Listener listener) { m_Listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }

    bool Try() {
        if (m_Tryer.IsTargetAlive() && !m_Tryer()) return false;
        m_Listeners.Invoke();
        return true;
    }

private:
    TryerDelegate m_Tryer;
    CallbackList<void()> m_Listeners;
};

template <class T> class Attempt<T> {
public:
    using GenericTryerDelegate = Delegate<bool(T&)>;
    using Listener = Delegate<void(const T&)>;

    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(GenericTryerDelegate tryer) { m_Tryer = std::move(tryer); }
    void AddListener(Listener listener) { m_Listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }

    bool Try(T& argument) {
        if (!m_Tryer.IsTargetAlive()) return false;
        if (!m_Tryer(argument)) return false;
        m_Listeners.Invoke(std::as_const(argument));
        return true;
    }
    bool Try(T&& argument) { return Try(argument); }
    bool Try(const T& argument) {
        T copy = argument;
        return Try(copy);
    }

private:
    GenericTryerDelegate m_Tryer;
    CallbackList<void(const T&)> m_Listeners;
};

template <class T, class V> class Attempt<T, V> {
public:
    using GenericTryerDelegate = Delegate<bool(T, V)>;
    using Listener = Delegate<void(T, V)>;

    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(GenericTryerDelegate tryer) { m_Tryer = std::move(tryer); }
    void AddListener(Listener listener) { m_Listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }

    bool Try(T first, V second) {
        if (!m_Tryer.IsTargetAlive()) return false;
        if (!m_Tryer(first, second)) return false;
        m_Listeners.Invoke(first, second);
        return true;
    }

private:
    GenericTryerDelegate m_Tryer;
    CallbackList<void(T, V)> m_Listeners;
};

} // namespace Emberwild
