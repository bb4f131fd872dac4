#pragma once
// What a holder knows of the screen slot that shows it: enough to redraw it
// when content arrives from the network without raising an update that
// would be sent back. The slot screens implement it.
namespace Emberwild {

class SlotView {
public:
    virtual ~SlotView() = default;
    virtual void RefreshFromHolder() = 0;
};

} // namespace Emberwild
