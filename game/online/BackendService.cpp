/*
 * Builds the backend client from its settings, hands it out through the current world and polls it
 * once per frame.
 */
#include "game/online/BackendService.h"

#include "engine/core/World.h"

namespace Emberwild {

// m_TitleId is declared before m_Client, so the title is copied before the settings are moved
// away; swapping the members would break that.
BackendService::BackendService(Backend::BackendClientSettings settings)
    : m_TitleId(settings.titleId), m_Client(std::make_unique<Backend::BackendClient>(std::move(settings))) {}

BackendService::~BackendService() = default;

BackendService* BackendService::Current() { return Engine::World::Get<BackendService>(); }

Backend::BackendClient* BackendService::Client() {
    BackendService* service = Current();
    return service ? service->m_Client.get() : nullptr;
}

void BackendService::BeginFrame() { m_Client->Poll(); }

} // namespace Emberwild
