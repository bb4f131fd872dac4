#pragma once
// The engine module that owns the game's backend client and delivers its
// replies on the main thread, at the start of every frame. Without one (or
// with an empty title id) the game plays offline.
#include <memory>

#include "backend/client/BackendClient.h"
#include "engine/core/EngineSystem.h"

namespace Emberwild {

class BackendService : public Engine::EngineSystem {
public:
    explicit BackendService(Backend::BackendClientSettings settings = {});
    ~BackendService() override;

    // The current world's client, or null when the world runs without one.
    static Backend::BackendClient* Client();
    static BackendService* Current();
    Backend::BackendClient& client() { return *m_Client; }
    const std::string& titleId() const { return m_TitleId; }

    void BeginFrame() override;

private:
    std::string m_TitleId;
    std::unique_ptr<Backend::BackendClient> m_Client;
};

} // namespace Emberwild
