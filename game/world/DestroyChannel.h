#pragma once
// The "DestroyRPC"(int index) of a manager of scene objects (trees, rocks):
// a scene view with a fixed id, set up when the scene is built so that a
// joiner's buffered calls find it. Calls from peers are checked for their
// argument and index; each index is handled once.
#include <functional>
#include <set>
#include <string>

#include "net/protocol/Protocol.h"

namespace Emberwild {

class DestroyChannel {
public:
    using Handler = std::function<void(int index)>;

    // `owner` names the manager in log lines; `size` bounds the index.
    void Open(Net::ViewId view, std::string owner, std::size_t size, Handler handler);
    void Close();
    // Sends the destroy of `index` to the others, buffered for later joiners;
    // false when the index was handled before.
    bool Send(int index);
    bool Handled(int index) const { return m_Handled.contains(index); }
    const std::set<int>& handled() const { return m_Handled; }

private:
    void Receive(int index);

    Net::ViewId m_View = 0;
    bool m_Added = false;
    std::string m_Owner;
    std::size_t m_Size = 0;
    Handler m_Handler;
    std::set<int> m_Handled;
};

} // namespace Emberwild
