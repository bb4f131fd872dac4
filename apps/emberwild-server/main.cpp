// emberwild-server: parses the flags and launches the services they ask for,
// then waits for SIGINT or SIGTERM and stops them.
#include "apps/emberwild-server/BackendServiceRunner.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: emberwild-server [options]\n"
    "  --backend-port PORT  serve the game backend on PORT (0: a free port, printed)\n"
    "  --bind ADDR          address to listen on (default 127.0.0.1)\n"
    "  --data DIR           data folder (default ./emberwild-data)\n"
    "  --config FILE        settings file of key = value lines\n"
    "  --help               this text\n"
    "A service whose port flag is absent does not start.\n";

struct Flags {
  std::optional<int> backendPort;
  std::string bind = "127.0.0.1";
  std::string data = "emberwild-data";
  std::string config;
  bool help = false;
};

std::optional<int> ParsePort(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 65535) return std::nullopt;
  return static_cast<int>(value);
}

// Nothing when a flag is unknown or lacks its value (the reason is printed).
std::optional<Flags> ParseFlags(int argc, char** argv) {
  Flags flags;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help") {
      flags.help = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "emberwild-server: " << flag << " needs a value\n";
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (flag == "--backend-port") {
      flags.backendPort = ParsePort(value);
      if (!flags.backendPort) {
        std::cerr << "emberwild-server: --backend-port needs a port number from 0 to 65535\n";
        return std::nullopt;
      }
    } else if (flag == "--bind") {
      flags.bind = value;
    } else if (flag == "--data") {
      flags.data = value;
    } else if (flag == "--config") {
      flags.config = value;
    } else {
      std::cerr << "emberwild-server: unknown flag " << flag << "\n";
      return std::nullopt;
    }
  }
  return flags;
}

// Blocks the stop signals before any service thread exists, so only the
// sigwait below ever receives them.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  const auto flags = ParseFlags(argc, argv);
  if (!flags || flags->help) {
    (flags ? std::cout : std::cerr) << kUsage;
    return flags ? 0 : 2;
  }
  if (!flags->backendPort) {
    std::cerr << "emberwild-server: no service to run (give --backend-port)\n" << kUsage;
    return 2;
  }
  const sigset_t signals = BlockStopSignals();
  BackendServiceRunner backend({flags->bind, *flags->backendPort, flags->data, flags->config});
  try {
    backend.Start();
  } catch (const std::exception& e) {
    std::cerr << "emberwild-server: backend did not start: " << e.what() << "\n";
    return 1;
  }
  int received = 0;
  sigwait(&signals, &received);
  std::cout << "emberwild-server: stopping" << std::endl;
  backend.Stop();
  return 0;
}
