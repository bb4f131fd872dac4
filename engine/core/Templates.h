#pragma once
// Templates registered by path ("Player", "Pickups/<name>", "Placement/<name>",
// "Animals/<name>") so that objects can be created by name, e.g. by network
// instantiation. A path maps to a builder function, a template object, or
// both: then Find reads the template object (settings and looks, such as a
// placeable's preview) and Instantiate runs the builder (the working object).
#include <functional>
#include <string>
#include <string_view>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

class GameObject;

class Templates {
public:
    // The builder creates and returns the root object; its creation hooks run
    // after the root is placed, once the whole tree exists.
    using Builder = std::function<GameObject*()>;

    static void Register(std::string path, Builder builder);
    // Instances are copies of `templateObject` (usually made with CreateTemplate).
    static void Register(std::string path, GameObject& templateObject);
    static bool Has(std::string_view path);
    // The template object registered at `path`; null for builders, unknown
    // paths and destroyed templates. Lets callers read a template's settings
    // without making an instance.
    static GameObject* Find(std::string_view path);
    static void Unregister(std::string_view path);
    // Null, with a warning, when nothing is registered at `path`.
    static GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation);
};

} // namespace Engine
