#include "apps/emberwild-server/RoomServiceRunner.h"

#include <cstdio>
#include <string>

#include "net/common/Log.h"

namespace Emberwild::Server {

RoomServiceRunner::RoomServiceRunner(Net::ServerSettings settings) : settings_(std::move(settings)) {}

RoomServiceRunner::~RoomServiceRunner() { Stop(); }

bool RoomServiceRunner::Start() {
    server_ = std::make_unique<Net::RoomServer>(settings_);
    if (!server_->Start()) return false;
    std::printf("rooms: listening on %s:%u\n", settings_.bindAddress.c_str(), static_cast<unsigned>(server_->Port()));
    std::fflush(stdout);
    Net::kRoomsLog.Info("listening on " + settings_.bindAddress + ":" + std::to_string(server_->Port()));
    running_ = true;
    thread_ = std::thread([this] {
        server_->Run(stop_);
        running_ = false;
    });
    return true;
}

void RoomServiceRunner::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

} // namespace Emberwild::Server
