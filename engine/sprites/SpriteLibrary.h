#pragma once
// Sprites made by code, by the id widgets name in Image::sprite. Content
// registers them (the generated item icons under the items' icon paths);
// the renderer looks an id up here before it tries a file. One process-wide
// table, like the template registry, filled on the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprites/SpriteImage.h"

namespace Engine {

class SpriteLibrary {
public:
    // Replaces what was registered under `id`; an empty id or image is refused with a warning.
    static void Register(std::string id, std::shared_ptr<const SpriteImage> image);
    static bool Has(std::string_view id);
    // Null when nothing is registered under `id`.
    static std::shared_ptr<const SpriteImage> Find(std::string_view id);
    static void Unregister(std::string_view id);
    static std::vector<std::string> Ids();
};

} // namespace Engine
