/*
 * Lets a player sleep at a placed bag by night and registers the bag with GameController.
 * OnNetworkInstantiate decides from the owner id and the network client whether to register,
 * m_Registered remembers it, and OnDestroy undoes it. OnInteract and the prompt share one night
 * test.
 */
#include "game/player/SleepingBag.h"

#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/world/TimeOfDay.h"

namespace Emberwild {
namespace {

// Without a clock it counts as day, so sleeping is refused.
bool IsNight() {
    const TimeOfDay* clock = TimeOfDay::Instance();
    return clock && clock->State.Is(TimeOfDayState::Night);
}

const char* kDayText = "You can only sleep at night time!";

} // namespace

// An upright bag at (10, 2, 5) with the default offset gives (10, 2.3, 5); a tilted bag tilts the
// offset with it.
Engine::Vector3 SleepingBag::SpawnPosOffset() const {
    return transform().position() + transform().TransformDirection(m_SpawnPosOffset);
}

void SleepingBag::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    for (const Net::Value& value : info.data)
        if (const std::string* id = value.Get<std::string>()) {
            m_OwnerId = *id;
            break;
        }
    const Net::NetworkClient* client = NetworkService::Client();
    const bool offline = !client || client->OfflineMode();
    // The test for an empty id keeps a bag without an owner from matching a client whose user id
    // is empty too.
    const bool placedByMe = !m_OwnerId.empty() && client && m_OwnerId == client->GetAuthValues().userId;
    if (m_Registered || !(offline || placedByMe)) return;
    GameController::RegisterSleepingBag(&transform());
    m_Registered = true;
}

void SleepingBag::OnDestroy() {
    if (m_Registered) GameController::UnRegisterSleepingBag(&transform());
    m_Registered = false;
}

void SleepingBag::OnInteract(PlayerEventHandler& player) {
    if (!IsNight()) {
        if (MessageDisplayer* display = MessageDisplayer::Instance()) display->PushMessage(kDayText);
        return;
    }
    Engine::Ref<SleepingBag> self(this);
    player.StartSleeping.Try(self);
}

std::string SleepingBag::InteractionPrompt() const { return IsNight() ? "Sleep..." : kDayText; }

} // namespace Emberwild
