/*
 * Keeps a map from id to shared, read-only images. The map is created on first use inside Table,
 * so it is ready even for calls made during static initialization. Nothing here locks, so calls
 * from several threads must not overlap.
 */
#include "engine/sprites/SpriteLibrary.h"

#include <map>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::map<std::string, std::shared_ptr<const SpriteImage>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<const SpriteImage>, std::less<>> sprites;
    return sprites;
}

} // namespace

void SpriteLibrary::Register(std::string id, std::shared_ptr<const SpriteImage> image) {
    if (id.empty() || !image || image->width < 1 || image->height < 1) {
        Log::Warning("[SpriteLibrary] - A sprite needs an id and pixels; '" + id + "' was not registered.");
        return;
    }
    Table()[std::move(id)] = std::move(image);
}

bool SpriteLibrary::Has(std::string_view id) { return Table().find(id) != Table().end(); }

std::shared_ptr<const SpriteImage> SpriteLibrary::Find(std::string_view id) {
    auto found = Table().find(id);
    // The caller shares ownership, so the image outlives a later Unregister or replacement.
    return found == Table().end() ? nullptr : found->second;
}

void SpriteLibrary::Unregister(std::string_view id) {
    // Erasing by key would need a std::string, so the entry is looked up first.
    auto found = Table().find(id);
    if (found != Table().end()) Table().erase(found);
}

std::vector<std::string> SpriteLibrary::Ids() {
    std::vector<std::string> ids;
    for (const auto& [id, image] : Table()) ids.push_back(id);
    return ids;
}

} // namespace Engine
