#pragma once
// A broadcast: Send runs every listener in the order of adding; with no
// listener nothing happens. Message<> carries nothing, Message<T> one value.
#include <utility>

#include "game/core/CallbackList.h"

namespace Emberwild {

template <class... Args> class Message {
public:
    using Listener = Delegate<void(Args...)>;

    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    void AddListener(Listener listener) { m_Listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }

    void Send(Args... message) { m_Listeners.Invoke(message...); }

private:
    CallbackList<void(Args...)> m_Listeners;
};

} // namespace Emberwild
