#pragma once
// Class-level lookups of the map scene. The room play publishes them when
// the map starts and the local character spawns; every other system only
// reads them, and they keep their last values until published again.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Emberwild {

class AudioUtils;
class ItemDatabase;
class PlayerEventHandler;
class SceneSave;
class SurfaceDatabase;
namespace InputSystem {
class InputManager;
}

class GameController {
public:
    static inline Engine::Ref<PlayerEventHandler> LocalPlayer;
    static inline std::shared_ptr<InputSystem::InputManager> InputManager;
    static inline float NormalizedTime = 0.0f; // time of day, 0..1
    static inline Engine::Ref<AudioUtils> Audio;
    static inline Engine::Ref<Engine::GameObject> WorldCamera;
    static inline std::shared_ptr<const Emberwild::SurfaceDatabase> SurfaceDatabase;
    static inline std::shared_ptr<const Emberwild::ItemDatabase> ItemDatabase;
    static inline Engine::Ref<Emberwild::SceneSave> SceneSave;
    // Placed sleeping bags, in the order they were placed; a destroyed bag reads as missing.
    static inline std::vector<Engine::Ref<Engine::Transform>> SleepingBag;

    static void RegisterSleepingBag(Engine::Transform* bag);
    // Removes the bag's first registration.
    static void UnRegisterSleepingBag(Engine::Transform* bag);
};

} // namespace Emberwild
