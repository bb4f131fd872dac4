#pragma once
// A widget event (a button's click, a field's end of edit) with listeners
// that can be removed again by identity: an object and member function, or
// an explicit key. Listeners authored with the scene are persistent and stay
// through RemoveAllListeners, which removes those added at run time.
//
// Invoke dispatches over a copy of the listener list, so a listener may add
// or remove listeners (all of them included) while the event runs; changes
// apply from the next Invoke.
#include "engine/core/Delegate.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

template <typename... Args> class UIEvent {
public:
    using Function = std::function<void(Args...)>;

    template <typename T> void AddListener(T* object, void (T::*method)(Args...)) {
        Add({Identity(object, method), [object, method](Args... a) { (object->*method)(a...); }, false});
    }
    // `key` identifies the listener for RemoveListener(key); any unique address works.
    void AddListener(const void* key, Function function) { Add({Identity(key), std::move(function), false}); }
    void AddPersistentListener(const void* key, Function function) { Add({Identity(key), std::move(function), true}); }
    // The engine's comparable callbacks work too.
    void AddListener(Delegate<void(Args...)> delegate) {
        Listener l{Key{}, [delegate](Args... a) { delegate(a...); }, false};
        l.delegate = std::move(delegate);
        Add(std::move(l));
    }
    void RemoveListener(const Delegate<void(Args...)>& delegate) {
        for (auto it = m_Listeners.rbegin(); it != m_Listeners.rend(); ++it) {
            if (it->delegate && *it->delegate == delegate) {
                m_Listeners.erase(std::next(it).base());
                return;
            }
        }
    }

    template <typename T> void RemoveListener(T* object, void (T::*method)(Args...)) {
        Remove(Identity(object, method));
    }
    void RemoveListener(const void* key) { Remove(Identity(key)); }
    void RemoveAllListeners() {
        std::erase_if(m_Listeners, [](const Listener& l) { return !l.persistent; });
    }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = m_Listeners;
        for (const Listener& l : snapshot) l.function(args...);
    }
    int listenerCount() const { return static_cast<int>(m_Listeners.size()); }

private:
    // Object address plus the bytes of the member pointer (zero for keys).
    using Key = std::array<unsigned char, sizeof(void*) + 2 * sizeof(void*)>;
    struct Listener {
        Key identity;
        Function function;
        bool persistent;
        std::optional<Delegate<void(Args...)>> delegate;
    };

    template <typename T, typename M> static Key Identity(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer larger than expected");
        Key k{};
        const void* address = object;
        std::memcpy(k.data(), &address, sizeof address);
        std::memcpy(k.data() + sizeof(void*), &method, sizeof method);
        return k;
    }
    static Key Identity(const void* key) {
        Key k{};
        std::memcpy(k.data(), &key, sizeof key);
        return k;
    }
    void Add(Listener l) { m_Listeners.push_back(std::move(l)); }
    // Removes the most recent registration with this identity, as a
    // listener added twice needs two removals.
    void Remove(const Key& identity) {
        for (auto it = m_Listeners.rbegin(); it != m_Listeners.rend(); ++it) {
            if (!it->delegate && it->identity == identity) {
                m_Listeners.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Listener> m_Listeners;
};

} // namespace Engine
