/*
 * Maintains the list of sleeping bags: null is ignored, a bag registered twice is listed twice,
 * and removing an unlisted bag does nothing.
 */
#include "game/core/GameController.h"

#include <algorithm>

namespace Emberwild {

void GameController::RegisterSleepingBag(Engine::Transform* bag) {
    if (bag) SleepingBag.emplace_back(bag);
}

void GameController::UnRegisterSleepingBag(Engine::Transform* bag) {
    if (!bag) return;
    auto found = std::find(SleepingBag.begin(), SleepingBag.end(), Engine::Ref<Engine::Transform>(bag));
    if (found != SleepingBag.end()) SleepingBag.erase(found);
}

} // namespace Emberwild
