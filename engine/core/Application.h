#pragma once
// Facts about the running application and the requests it answers.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/CallbackList.h"

namespace Engine {

class Application {
public:
    // Asks the loop to stop after the current frame. The loop then runs the
    // quitting callbacks (the preference store saves there).
    static void Quit();
    static bool isQuitRequested();
    // SIGINT and SIGTERM become a Quit request, so a terminated game still
    // runs its quitting callbacks on the main thread.
    static void InstallTerminationHandlers();
    // Runs the quitting callbacks, once per run.
    static void RunQuitting();
    // For a new run in the same process (tests).
    static void ResetQuit();
    static CallbackList<void()>& quitting();
    // Run by each world once, just before its first scene loads: services that
    // bootstrap themselves as persistent objects register here.
    static CallbackList<void()>& beforeFirstSceneLoad();
    // The platform layer calls Suspend when the game goes to the background.
    static void Suspend() { suspending().Invoke(); }
    static CallbackList<void()>& suspending();

    static std::string version();     // from the build (EMBERWILD_VERSION)
    static std::string platform();    // "Linux", ...
    static std::string deviceModel(); // hardware model, or the machine type
    // Random 32 hex digits made once and kept in the data folder.
    static std::string deviceUniqueIdentifier();
    // Opens an http(s) or mailto URL with the desktop's opener, with no shell.
    // Other schemes are refused with a warning. False when refused or failed to start.
    static bool OpenURL(std::string_view url);

    // $XDG_DATA_HOME/emberwild, else ~/.local/share/emberwild, unless set.
    static std::filesystem::path dataPath();
    static void SetDataPath(std::filesystem::path path); // empty: back to the default
};

} // namespace Engine
