#pragma once
// The shop's confirmation box: it names the offer and buys it on yes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Emberwild {

class PurchasesManager;
class PurchaseSlot;

class BuyWindow : public Engine::Component {
public:
    Engine::Ref<PurchasesManager> purchasesManager;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::GameObject> message; // the box itself
    Engine::Ref<PurchaseSlot> inspectedSlot;

    bool asking() const;
    void Ask(PurchaseSlot& slot);
    void Buy();
    void Hide();
};

} // namespace Emberwild
