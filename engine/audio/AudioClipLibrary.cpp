/*
 * Keeps one table of clips by path for the whole process. The static functions share it through
 * Table, and the table holds a reference to each clip until it is replaced or unregistered.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::map<std::string, AudioClipPtr, std::less<>>& Table() {
    // Created on first use, so a registration made during static start-up finds it ready. The
    // transparent comparison lets a string_view be looked up without building a string.
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

} // namespace

void AudioClipLibrary::Register(std::string path, AudioClipPtr clip) {
    if (path.empty() || !clip) {
        Log::Warning("[AudioClipLibrary] - A clip needs a path and samples; '" + path + "' was not registered.");
        return;
    }
    Table()[std::move(path)] = std::move(clip);
}

// The caller gets its own reference, so the clip outlives a later Unregister.
AudioClipPtr AudioClipLibrary::Find(std::string_view path) {
    auto found = Table().find(path);
    return found == Table().end() ? nullptr : found->second;
}

void AudioClipLibrary::Unregister(std::string_view path) {
    auto found = Table().find(path);
    if (found != Table().end()) Table().erase(found);
}

std::vector<std::string> AudioClipLibrary::Paths() {
    std::vector<std::string> paths;
    for (const auto& [path, clip] : Table()) paths.push_back(path);
    return paths;
}

} // namespace Engine
