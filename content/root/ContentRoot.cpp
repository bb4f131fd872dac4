/*
 * Settles on one content folder for the whole run: a folder named in the environment wins,
 * otherwise the search climbs from the program's own folder and tests each level for a marker
 * file.
 */
#include "content/root/ContentRoot.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace Emberwild::Content {
namespace {

constexpr int kLevelsAbove = 4;
// A file every content folder has, so an unrelated share/emberwild is not taken.
constexpr const char* kMarker = "items/items.json";

// Linux keeps a link to the running program here. On failure the empty path makes the search loop
// end before its first step.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

std::optional<std::filesystem::path> FindContentRoot() {
    // Taken as it stands, without the marker test; an empty value counts as unset.
    if (const char* named = std::getenv("EMBERWILD_CONTENT_DIR"); named != nullptr && *named != '\0') {
        return std::filesystem::path(named);
    }
    std::filesystem::path folder = ProgramFolder();
    // Level 0 is the program's own folder, so up to five folders are tried.
    for (int level = 0; !folder.empty() && level <= kLevelsAbove; ++level) {
        const auto candidate = folder / "share" / "emberwild";
        std::error_code error;
        if (std::filesystem::exists(candidate / kMarker, error)) return candidate;
        // The file system's root is its own parent, so climbing stops there.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        if (auto found = FindContentRoot()) return *found;
        Engine::Log::Error("[Content] - No game content found: set EMBERWILD_CONTENT_DIR, or keep share/emberwild "
                           "beside the program's folder (" +
                           ProgramFolder().string() + ") or up to four folders above it.");
        return std::filesystem::path("share") / "emberwild";
    }();
    return root;
}

} // namespace Emberwild::Content
