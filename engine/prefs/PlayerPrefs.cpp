/*
 * Owns the single store behind the static calls, opened on first use. A reference obtained from
 * Store() ends with the next Open or Close.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Application.h"

namespace Engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store; // destroyed (and saved) at exit
    return store;
}

void SaveCurrent() {
    if (Current()) Current()->Save();
}

void HookApplication() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // The handler looks up Current() when it is called, so one registration also serves stores
    // opened later.
    Application::quitting().Add(Delegate<void()>(&SaveCurrent));
    Application::suspending().Add(Delegate<void()>(&SaveCurrent));
}

} // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    // Reset comes first: make_unique would otherwise open the new store while the old one still
    // holds unsaved changes.
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(file);
    HookApplication();
}

void PlayerPrefs::Close() { Current().reset(); }

PreferenceStore& PlayerPrefs::Store() {
    if (!Current()) Open(Application::dataPath() / "prefs.sqlite");
    return *Current();
}

} // namespace Engine
