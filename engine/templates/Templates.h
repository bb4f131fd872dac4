#pragma once
// Scene object templates registered by path ("Pickups/Stone Axe",
// "Placement/Campfire"), so gameplay code creates objects by the path its
// data names. The registry belongs to the current world; a template that was
// destroyed reads as unregistered.
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class GameObject;

class Templates {
public:
    // Registers (or replaces) the template at `path`; `object` should be a
    // template (GameObject::CreateTemplate) so no hooks run on it.
    static void Register(std::string path, GameObject* object);
    static void Unregister(std::string_view path);
    static GameObject* Find(std::string_view path);
    // A copy of the template at `path`, or null with a warning when none is registered.
    static GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation);
};

} // namespace Engine
