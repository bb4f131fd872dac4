/*
 * Copies the local player's four vitals into the bar images every update.
 */
#include "content/map/VitalsBars.h"

#include "engine/ui/Image.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild::Content {

void VitalsBars::Update() {
    const PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    if (!hub) return;
    // Same order as fills. Values run to 100, so a health of 75 fills 0.75 of its bar.
    const float values[4] = {hub->Health.Get(), hub->Stamina.Get(), hub->Thirst.Get(), hub->Hunger.Get()};
    for (std::size_t i = 0; i < fills.size(); ++i)
        if (fills[i]) fills[i]->SetFillAmount(values[i] / 100.0f);
}

} // namespace Emberwild::Content
