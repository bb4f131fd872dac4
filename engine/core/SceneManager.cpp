/*
 * Forwards scene calls to whichever world is current when they are made. With no world,
 * registering and loading log an error and do nothing, and the active index reads -1.
 */
#include "engine/core/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

World* Require(const char* what) {
    World* w = World::Current();
    if (!w) Log::Error(std::string("[SceneManager] - ") + what + " with no world running");
    return w;
}

} // namespace

void SceneManager::RegisterScene(int buildIndex, std::function<void()> builder) {
    if (World* w = Require("RegisterScene")) w->RegisterScene(buildIndex, std::move(builder));
}

void SceneManager::LoadScene(int buildIndex) {
    World* w = Require("LoadScene");
    if (!w) return;
    if (!w->HasScene(buildIndex)) {
        Log::Error("[SceneManager] - Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // Only a request: the running scene stays intact while the caller finishes.
    w->RequestSceneLoad(buildIndex);
}

int SceneManager::activeSceneIndex() {
    World* w = World::Current();
    return w ? w->activeSceneIndex() : -1;
}

CallbackList<void(int)>& SceneManager::sceneLoaded() {
    // Static because a reference is returned and must outlive the call when there is no world.
    static CallbackList<void(int)> none;
    World* w = Require("sceneLoaded");
    return w ? w->sceneLoaded() : none;
}

} // namespace Engine
