// emberwild-server: flag parsing and the launch of each service whose port
// flag is given. Services run on their own threads until SIGINT/SIGTERM.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/emberwild-server/RoomServiceRunner.h"
#include "net/common/Log.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

constexpr const char* kUsage =
    "usage: emberwild-server [--rooms-port PORT] [--bind ADDR] [--data DIR] [--config FILE]\n"
    "  --rooms-port PORT  serve the room service on UDP PORT (0 = a free port); absent = not started\n"
    "  --bind ADDR        address to bind (default 127.0.0.1)\n"
    "  --data DIR         data folder (the shared auth_secret is read from DIR/auth_secret)\n"
    "  --config FILE      settings, 'key = value' per line; keys in net/README.md\n"
    "  --help             this text\n";

struct Flags {
    std::optional<std::uint16_t> roomsPort;
    std::optional<std::string> bind;
    std::optional<std::string> data;
    std::optional<std::string> config;
};

bool ParsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
    return true;
}

// 0: parsed, 1: error, 2: help shown.
int ParseFlags(int argc, char** argv, Flags& flags) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") { std::fputs(kUsage, stdout); return 2; }
        if (i + 1 >= argc) { std::fprintf(stderr, "emberwild-server: %s needs a value\n%s", flag.c_str(), kUsage); return 1; }
        const char* value = argv[++i];
        if (flag == "--rooms-port") {
            std::uint16_t port = 0;
            if (!ParsePort(value, port)) { std::fprintf(stderr, "emberwild-server: bad port '%s'\n", value); return 1; }
            flags.roomsPort = port;
        } else if (flag == "--bind") flags.bind = value;
        else if (flag == "--data") flags.data = value;
        else if (flag == "--config") flags.config = value;
        else { std::fprintf(stderr, "emberwild-server: unknown flag %s\n%s", flag.c_str(), kUsage); return 1; }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Flags flags;
    if (const int r = ParseFlags(argc, argv, flags); r != 0) return r == 2 ? 0 : 2;
    Net::ServerSettings rooms;
    if (flags.config) {
        std::vector<std::string> errors;
        if (!rooms.LoadFile(*flags.config, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "emberwild-server: %s\n", e.c_str());
            return 2;
        }
    }
    // Flags win over the config file.
    if (flags.bind) rooms.bindAddress = *flags.bind;
    if (flags.data) rooms.dataDirectory = *flags.data;
    if (!flags.roomsPort) {
        std::fputs("emberwild-server: no service port given, nothing to run\n", stderr);
        return 2;
    }
    rooms.port = *flags.roomsPort;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (enet_initialize() != 0) {
        std::fputs("emberwild-server: ENet failed to initialise\n", stderr);
        return 1;
    }
    int status = 0;
    {
        Emberwild::Server::RoomServiceRunner runner(rooms);
        if (runner.Start()) {
            while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Net::LogInfo("rooms: stopping");
        } else {
            status = 1;
        }
    }
    enet_deinitialize();
    return status;
}
