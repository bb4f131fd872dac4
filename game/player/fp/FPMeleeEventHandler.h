#pragma once
// Relays the melee clips' events to the weapon: the moment the blade meets
// its target ("On_Hit") and the swing's sound ("On_Woosh").
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "game/core/Message.h"

namespace Emberwild {

class FPMeleeEventHandler : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    Message<> Hit;
    Message<> Woosh;

    void On_Hit() { Hit.Send(); }
    void On_Woosh() { Woosh.Send(); }

    bool OnAnimationEvent(const Engine::AnimationEvent& event) override {
        if (event.function == "On_Hit")
            On_Hit();
        else if (event.function == "On_Woosh")
            On_Woosh();
        else
            return false;
        return true;
    }
};

} // namespace Emberwild
