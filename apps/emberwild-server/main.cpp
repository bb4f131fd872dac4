// emberwild-server: flag parsing and the launch of each service whose port
// flag is given (rooms over ENet, the backend over HTTP). Services run on
// their own threads until SIGINT/SIGTERM.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/emberwild-server/BackendServiceRunner.h"
#include "apps/emberwild-server/RoomServiceRunner.h"
#include "apps/emberwild-server/ServerConfigFile.h"
#include "net/common/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: emberwild-server [--rooms-port PORT] [--backend-port PORT] [--bind ADDR] [--data DIR] [--config FILE]\n"
    "  --rooms-port PORT    serve the room service on UDP PORT (0 = a free port); absent = not started\n"
    "  --backend-port PORT  serve the game backend on TCP PORT (0 = a free port); absent = not started\n"
    "  --bind ADDR          address to bind (default 127.0.0.1)\n"
    "  --data DIR           data folder: the backend's store and the shared auth_secret\n"
    "                       (default ./emberwild-data when the backend runs)\n"
    "  --config FILE        settings, 'key = value' per line; keys in net/README.md and backend/README.md\n"
    "  --help               this text\n";

struct Flags {
    std::optional<std::uint16_t> roomsPort;
    std::optional<std::uint16_t> backendPort;
    std::optional<std::string> bind;
    std::optional<std::string> data;
    std::optional<std::string> config;
};

bool ParsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end != '\0' || v < 0 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
    return true;
}

// 0: parsed, 1: error, 2: help shown.
int ParseFlags(int argc, char** argv, Flags& flags) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "emberwild-server: %s needs a value\n%s", flag.c_str(), kUsage);
            return 1;
        }
        const char* value = argv[++i];
        if (flag == "--rooms-port" || flag == "--backend-port") {
            std::uint16_t port = 0;
            if (!ParsePort(value, port)) {
                std::fprintf(stderr, "emberwild-server: bad port '%s' for %s\n", value, flag.c_str());
                return 1;
            }
            (flag == "--rooms-port" ? flags.roomsPort : flags.backendPort) = port;
        } else if (flag == "--bind")
            flags.bind = value;
        else if (flag == "--data")
            flags.data = value;
        else if (flag == "--config")
            flags.config = value;
        else {
            std::fprintf(stderr, "emberwild-server: unknown flag %s\n%s", flag.c_str(), kUsage);
            return 1;
        }
    }
    return 0;
}

// Blocks the stop signals before any service thread exists, so only the
// sigwait in main ever receives them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    Flags flags;
    if (const int r = ParseFlags(argc, argv, flags); r != 0) return r == 2 ? 0 : 2;
    Emberwild::Server::ServerConfig config;
    if (flags.config) {
        std::vector<std::string> errors;
        if (!Emberwild::Server::LoadServerConfigFile(*flags.config, config, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "emberwild-server: %s\n", e.c_str());
            return 2;
        }
    }
    if (!flags.roomsPort && !flags.backendPort) {
        std::fputs("emberwild-server: no service port given, nothing to run\n", stderr);
        return 2;
    }
    // Flags win over the config file.
    Net::ServerSettings& rooms = config.rooms;
    if (flags.bind) rooms.bindAddress = *flags.bind;
    if (flags.data) rooms.dataDirectory = *flags.data;
    if (flags.backendPort && rooms.dataDirectory.empty()) rooms.dataDirectory = "emberwild-data";

    const sigset_t signals = BlockStopSignals();
    // The backend starts first: on a first start it writes the auth_secret
    // the room service then reads.
    std::optional<Emberwild::Server::BackendServiceRunner> backend;
    if (flags.backendPort) {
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
        return 1;
    }
    int status = 0;
    // Outlives the backend, whose health check asks whether it still runs.
    std::optional<Emberwild::Server::RoomServiceRunner> roomService;
    if (withRooms) {
        rooms.port = *flags.roomsPort;
        roomService.emplace(rooms);
        if (!roomService->Start()) status = 1;
        if (backend) backend->WatchService("rooms", [&roomService] { return roomService->Running(); });
    }
    if (status == 0) {
        int received = 0;
        sigwait(&signals, &received);
        if (withRooms) Net::LogInfo("rooms: stopping");
    }
    if (roomService) roomService->Stop();
    if (backend) backend->Stop();
    roomService.reset();
    if (withRooms) enet_deinitialize();
    return status;
}
