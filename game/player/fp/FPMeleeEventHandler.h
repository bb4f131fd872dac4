#pragma once
// Relays the melee clip's events to the weapon: the moment the blade meets
// its target (Hit) and the swing's sound (Woosh).
#include "engine/core/Component.h"
#include "game/core/Message.h"

namespace Emberwild {

class FPMeleeEventHandler : public Engine::Component {
public:
    Message<> Hit;
    Message<> Woosh;

    void On_Hit() { Hit.Send(); }
    void On_Woosh() { Woosh.Send(); }
};

} // namespace Emberwild
