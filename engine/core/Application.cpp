/*
 * Holds process-wide state and services behind static functions: the quit flag, the callback
 * lists, facts about the host, the data folder and URL opening. A signal or Quit only raises the
 * flag; a loop has to poll isQuitRequested and then call RunQuitting, which invokes its callbacks
 * once until ResetQuit clears both states. The device identifier is stored under dataPath, so
 * SetDataPath must come before deviceUniqueIdentifier for an override to apply to it.
 */
#include "engine/core/Application.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {
namespace {

// Written from a signal handler, so a lock-free atomic at namespace scope.
std::atomic<bool> g_quitRequested{false};
// A store that took a lock could deadlock if the signal interrupted the thread holding it, so the
// build fails where the atomic is not lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);
// The signal handler does not touch this one, so a plain bool does as long as RunQuitting and
// ResetQuit stay on one thread.
bool g_quittingRan = false;

extern "C" void OnTerminationSignal(int) { g_quitRequested.store(true); }

// Built on first use, so it works even during static initialisation; an empty path means no
// override.
std::filesystem::path& DataPathOverride() {
    static std::filesystem::path path;
    return path;
}

bool IsHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string NewHexId() {
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += digits[rd() % 16];
    return id;
}

bool AllowedUrl(std::string_view url) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and being
    // taken for control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"https://", "http://", "mailto:"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

} // namespace

void Application::Quit() { g_quitRequested.store(true); }

bool Application::isQuitRequested() { return g_quitRequested.load(); }

void Application::InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Application::RunQuitting() {
    if (g_quittingRan) return;
    // Set before the dispatch, so a quitting callback that calls RunQuitting again returns at
    // once.
    g_quittingRan = true;
    quitting().Invoke();
}

void Application::ResetQuit() {
    g_quitRequested.store(false);
    g_quittingRan = false;
}

CallbackList<void()>& Application::beforeFirstSceneLoad() {
    static CallbackList<void()> list;
    return list;
}

CallbackList<void()>& Application::suspending() {
    static CallbackList<void()> list;
    return list;
}

CallbackList<void()>& Application::quitting() {
    static CallbackList<void()> list;
    return list;
}

std::string Application::version() { return EMBERWILD_VERSION; }

std::string Application::platform() {
    utsname u{};
    if (uname(&u) == 0) return u.sysname;
    return "Linux";
}

std::string Application::deviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !model.empty()) return model;
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string Application::deviceUniqueIdentifier() {
    const std::filesystem::path dir = dataPath();
    const std::filesystem::path file = dir / "device_id";
    std::string id;
    // A missing, unreadable or malformed file falls through, and a new identifier takes its place.
    if (std::ifstream in(file); in && std::getline(in, id) && IsHexId(id)) return id;
    id = NewHexId();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path tmp = dir / "device_id.tmp";
    {
        // The inner block closes the stream, which flushes the identifier, before the rename gives
        // the file its final name.
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::Warning("[Application] - could not store the device identifier in " + dir.string());
    return id;
}

bool Application::OpenURL(std::string_view url) {
    if (!AllowedUrl(url)) {
        Log::Warning("[Application] - OpenURL refused '" + std::string(url) + "': only http, https and mailto open");
        return false;
    }
    Log::Info("[Application] - OpenURL " + std::string(url));
    std::string program = "xdg-open";
    std::string arg(url);
    // The URL travels as a single argument, so characters such as '&' or ';' have no special
    // meaning here.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("[Application] - OpenURL could not start xdg-open");
        return false;
    }
    // Waiting reaps the child so it does not linger as a zombie, and the detached thread spares
    // the caller the wait. The pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::filesystem::path Application::dataPath() {
    if (!DataPathOverride().empty()) return DataPathOverride();
    // A relative XDG_DATA_HOME is ignored, so the folder does not depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "emberwild";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "emberwild";
}

void Application::SetDataPath(std::filesystem::path path) { DataPathOverride() = std::move(path); }

} // namespace Engine
