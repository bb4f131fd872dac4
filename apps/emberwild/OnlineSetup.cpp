/*
 * Prepares the online side of a run in two steps. ReadOnlineOptions merges the config file and the
 * flags into one OnlineConfig; SetUpOnline then hands its backend part to the world and queues the
 * account setup, so it has to run before the first scene loads.
 */
#include "apps/emberwild/OnlineSetup.h"

#include <filesystem>

#include "content/menu/MessageService.h"
#include "content/root/ContentRoot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/online/BackendService.h"
#include "game/online/PlayFabManager.h"
#include "game/online/UpdateChecker.h"

namespace Emberwild::Driver {

std::optional<int> ReadOnlineOptions(const Apps::CommandLine& line, OnlineConfig& out) {
    const std::string* given = line.Value("online-config");
    const std::string path = given ? *given : (Content::ContentRoot() / "config" / "online.conf").string();
    std::vector<std::string> errors;
    if (!out.Load(path, errors)) {
        // A file named by the user must load, or the run ends with a usage error. The default file
        // may fail with warnings only.
        if (given) return line.UsageError("--online-config: " + (errors.empty() ? path : errors.front()));
        for (const std::string& error : errors) Engine::Log::Warning("[Online] - " + error);
    }
    // The flags are applied after the file, so they override its values.
    if (const std::string* backend = line.Value("backend")) {
        std::string error;
        if (!out.SetBackend(*backend, error))
            return line.UsageError("--backend: " + error + ", got '" + *backend + "'");
    }
    if (const std::string* title = line.Value("title-id")) out.backend.titleId = *title;
    return std::nullopt;
}

void SetUpOnline(Engine::World& world, const OnlineConfig& config) {
    world.AddSystem<BackendService>(config.backend);
    // Static, because its address is kept with the hook, which runs after this function has
    // returned.
    static const int key = 0;
    Engine::Application::beforeFirstSceneLoad().Add(
        {&key, 1, [] {
             Content::EnsureMessageService(); // a box raised before the first scene is kept
             PlayFabManager::Bootstrap();
             UpdateChecker::Bootstrap();
         }});
}

} // namespace Emberwild::Driver
