#pragma once
// The game's preference store: one PreferenceStore for the process, in
// Application::dataPath()/prefs.sqlite unless Open() names another file.
// Save() is a commit. Changes are also saved when the application quits
// (Application::Quit, SIGINT, SIGTERM through the loop), when it is
// suspended, and at a normal process exit. Tests call Open() with a
// temporary file first, or they write to the user's real store.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // Saves and closes the current store and opens `file` (tests, --data).
    static void Open(const std::filesystem::path& file);
    // Saves and closes; the next use opens the default file again.
    static void Close();
    static PreferenceStore& Store();
};

} // namespace Engine
