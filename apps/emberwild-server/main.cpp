// emberwild-server: flag parsing and the launch of each service whose port
// flag is given (rooms over ENet, the backend over HTTP). Services run on
// their own threads until SIGINT/SIGTERM.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/emberwild-server/BackendServiceRunner.h"
#include "apps/emberwild-server/RoomServiceRunner.h"
#include "apps/emberwild-server/ServerConfigFile.h"
#include "apps/common/CommandLine.h"
#include "base/log/LogSinks.h"
#include "base/settings/SettingValues.h"
#include "net/common/Log.h"

namespace {

using Emberwild::Apps::CommandLine;

// Where a packaged server keeps its settings; --config names another file.
constexpr const char* kSystemConfig = "/etc/emberwild/server.conf";

CommandLine MakeCommandLine() {
    return CommandLine(
        "emberwild-server",
        "[--rooms-port PORT] [--backend-port PORT] [--metrics-port PORT] [--bind ADDR] [--data DIR] [--config FILE]",
        {{"rooms-port", "PORT", "serve the room service on UDP PORT (0 = a free port); absent = not started"},
         {"backend-port", "PORT", "serve the game backend on TCP PORT (0 = a free port); absent = not started"},
         {"metrics-port", "PORT", "serve /metrics and /healthz on TCP PORT (on metrics_bind, 127.0.0.1 unless set)"},
         {"bind", "ADDR", "address to bind (default 127.0.0.1)"},
         {"data", "DIR", "data folder: the backend's store and the shared auth_secret (default ./emberwild-data)"},
         {"config", "FILE",
          "settings, 'key = value' per line; keys in net/README.md and backend/README.md (default "
          "/etc/emberwild/server.conf when it exists)"},
         {"log-format", "FORMAT", "'text' (default): timestamped lines on stderr; 'json': one JSON object a line"}});
}

// What the command line said, before the config file is read. The optionals keep "not given" apart
// from a value: port 0 still starts a service on a free port, and a setting from the file is
// replaced only by a flag that was given.
struct Flags {
    std::optional<std::uint16_t> roomsPort;
    std::optional<std::uint16_t> backendPort;
    std::optional<std::uint16_t> metricsPort;
    std::optional<std::string> bind;
    std::optional<std::string> data;
    std::optional<std::string> config;
    bool jsonLog = false;
};

// Takes 0 to 65535, so "65536" is refused; port is left as it was on failure.
bool ParsePort(const std::string& text, std::uint16_t& port) {
    const auto value = Base::SettingValues::Number<std::uint16_t>(text, 0, 65535);
    if (value) port = *value;
    return value.has_value();
}

// Nothing to go on with; otherwise the exit code.
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
    CommandLine line = MakeCommandLine();
    if (const auto exit = line.Parse(argc, argv)) return exit;
    // This program has no verbs, so whatever is left over is a mistake, such as a port typed
    // without its flag.
    if (!line.Rest().empty()) return line.UsageError("unexpected argument '" + line.Rest().front() + "'");
    for (const char* name : {"rooms-port", "backend-port", "metrics-port"}) {
        const std::string* value = line.Value(name);
        if (!value) continue;
        std::uint16_t port = 0;
        if (!ParsePort(*value, port)) return line.UsageError("bad port '" + *value + "' for --" + name);
        // Any name other than the first two lands in metricsPort, so a name added to the loop
        // needs a case of its own here.
        const std::string flag = name;
        (flag == "rooms-port"     ? flags.roomsPort
         : flag == "backend-port" ? flags.backendPort
                                  : flags.metricsPort) = port;
    }
    // The values are copied, because the pointers lead into `line`, which ends with this function.
    if (const std::string* v = line.Value("bind")) flags.bind = *v;
    if (const std::string* v = line.Value("data")) flags.data = *v;
    if (const std::string* v = line.Value("config")) flags.config = *v;
    if (const std::string* v = line.Value("log-format")) {
        if (*v != "text" && *v != "json") return line.UsageError("--log-format is 'text' or 'json', not '" + *v + "'");
        flags.jsonLog = *v == "json";
    }
    // A metrics port alone is not enough, as the server for it is started by the backend runner.
    if (!flags.roomsPort && !flags.backendPort) return line.UsageError("no service port given, nothing to run");
    return std::nullopt;
}

// Blocks the stop signals before any service thread exists, so only the
// sigwait in main ever receives them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the one that creates it, so this single call covers the
    // service threads. A blocked signal stays pending, so a SIGTERM that arrives during start-up
    // is still picked up by the sigwait later.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    Flags flags;
    if (const auto exit = ParseFlags(argc, argv, flags)) return *exit;
    // Set before the config is read and the services start, so that what they log already has the
    // chosen format.
    Base::Log::SetSink(flags.jsonLog ? Base::LogSinks::JsonLines(stderr) : Base::LogSinks::TimestampedLines(stderr));
    Emberwild::Server::ServerConfig config;
    std::error_code noFile;
    // With the error_code this call does not throw, and a missing or unreachable file simply
    // counts as absent. A file named by --config skips the check and goes straight to the loader.
    if (!flags.config && std::filesystem::is_regular_file(kSystemConfig, noFile)) flags.config = kSystemConfig;
    if (flags.config) {
        std::vector<std::string> errors;
        if (!Emberwild::Server::LoadServerConfigFile(*flags.config, config, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "emberwild-server: %s\n", e.c_str());
            return 2;
        }
    }
    // Flags win over the config file.
    if (flags.metricsPort) config.backend.metricsPort = *flags.metricsPort;
    // A reference, so the changes below land in config. The backend takes its address and folder
    // from here as well, which is how one --bind and one --data serve both services.
    Net::ServerSettings& rooms = config.rooms;
    if (flags.bind) rooms.bindAddress = *flags.bind;
    if (flags.data) rooms.dataDirectory = *flags.data;
    // Only the backend needs a folder in every case, for its store and secret. With rooms alone
    // and no folder set, the setting stays empty.
    if (flags.backendPort && rooms.dataDirectory.empty()) rooms.dataDirectory = "emberwild-data";

    const sigset_t signals = BlockStopSignals();
    // The backend starts first: on a first start it writes the auth_secret
    // the room service then reads.
    std::optional<Emberwild::Server::BackendServiceRunner> backend;
    if (flags.backendPort) {
        // Built in place, since a runner holds a mutex and cannot be moved. config.backend is
        // copied at this point, so the metrics flag has to be applied before it.
        backend.emplace(Emberwild::Server::BackendServiceRunner::Options{rooms.bindAddress, *flags.backendPort,
                                                                         rooms.dataDirectory, config.backend});
        try {
            backend->Start();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "emberwild-server: backend did not start: %s\n", e.what());
            return 1;
        }
    }
    const bool withRooms = flags.roomsPort.has_value();
    if (withRooms && enet_initialize() != 0) {
        std::fputs("emberwild-server: ENet failed to initialise\n", stderr);
        // A backend that is already serving is stopped by its destructor on this return.
        return 1;
    }
    int status = 0;
    // Outlives the backend, whose health check asks whether it still runs.
    std::optional<Emberwild::Server::RoomServiceRunner> roomService;
    if (withRooms) {
        // The runner keeps its own copy of the settings, so the port must be set before it is
        // built.
        rooms.port = *flags.roomsPort;
        roomService.emplace(rooms);
        if (!roomService->Start()) status = 1;
        if (backend) {
            // The backend is already serving, so these callbacks may be called from its threads as
            // soon as they are added. They are registered after roomService->Start() for that
            // reason, and they refer to the optional itself, which must stay filled until the
            // backend has stopped.
            backend->WatchService("rooms", [&roomService] { return roomService->Running(); });
            backend->AddMetricsSource([&roomService] { return roomService->MetricsText(); });
        }
    }
    // If the rooms failed to start, the wait is skipped and the same shutdown below runs, ending
    // in exit code 1.
    if (status == 0) {
        int received = 0;
        // Sleeps until one of the two signals arrives; which one it was makes no difference.
        sigwait(&signals, &received);
        if (withRooms) Net::kRoomsLog.Info("stopping");
    }
    if (roomService) roomService->Stop();
    if (backend) backend->Stop();
    // Emptied only after backend->Stop(), because until then a health check or scrape may still
    // call into the room service. It also has to come before enet_deinitialize, so that the room
    // server is gone before the library it uses is shut down.
    roomService.reset();
    if (withRooms) enet_deinitialize();
    return status;
}
