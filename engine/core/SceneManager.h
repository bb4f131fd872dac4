#pragma once
// Scenes of the current world, addressed by build index (0 main menu, 1 map,
// 2 server list). A scene is a builder function that creates its objects;
// LoadScene takes effect at the end of the frame.
#include <functional>

#include "engine/core/CallbackList.h"

namespace Engine {

class SceneManager {
public:
    static void RegisterScene(int buildIndex, std::function<void()> builder);
    // Unknown indices are refused with an error and change nothing.
    static void LoadScene(int buildIndex);
    static int activeSceneIndex(); // -1 before the first load
    // Called with the build index after the scene's objects ran their creation hooks.
    static CallbackList<void(int)>& sceneLoaded();
};

} // namespace Engine
