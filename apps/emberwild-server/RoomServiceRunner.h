#pragma once
// Runs the room service on its own thread so that other services of the
// same binary (the backend) can run beside it.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "net/server/RoomServer.h"
#include "net/server/ServerSettings.h"

namespace Emberwild::Server {

class RoomServiceRunner {
public:
    explicit RoomServiceRunner(Net::ServerSettings settings);
    ~RoomServiceRunner();

    // Binds and starts serving; prints "rooms: listening on ADDR:PORT" on
    // stdout so a parent process learns a port chosen by the system.
    bool Start();
    void Stop();
    // True from Start() until the service loop has ended.
    bool Running() const { return running_; }
    // The room service's figures in the Prometheus text format, for the
    // process's /metrics; counts only, never a name, address or id.
    std::string MetricsText() const;

private:
    Net::ServerSettings settings_;
    std::unique_ptr<Net::RoomServer> server_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace Emberwild::Server
