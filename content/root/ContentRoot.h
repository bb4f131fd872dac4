#pragma once
// Where the game's shipped data lives at run time. Never the source folder:
// a built or installed program finds its content the same way, so a
// program that runs from the build tree also runs once installed.
#include <filesystem>
#include <optional>

namespace Emberwild::Content {

// The folder named by EMBERWILD_CONTENT_DIR when set; else the first
// share/emberwild found beside the running program, in its folder or up to
// four folders above (an installed bin/ sits beside share/; the build tree
// stages a share/emberwild at its top, where test binaries are four folders
// deep). Empty when there is none.
std::optional<std::filesystem::path> FindContentRoot();

// FindContentRoot(), looked up once. When there is none an error line says
// where to put it, and the result is the relative "share/emberwild", so
// each load then fails with its own line rather than the program with an
// exception.
const std::filesystem::path& ContentRoot();

} // namespace Emberwild::Content
