#pragma once
// What a holder knows of the screen slot that shows it: enough to redraw it
// when content arrives from the network without raising an update that
// would be sent back. The slot screens implement it.
namespace Emberwild {

class SavableItem;

class SlotView {
public:
    virtual ~SlotView() = default;
    virtual void RefreshFromHolder() = 0;
    // Whether the slot takes this item (an equipment place takes only its pieces).
    virtual bool Accepts(const SavableItem&) const { return true; }
};

} // namespace Emberwild
