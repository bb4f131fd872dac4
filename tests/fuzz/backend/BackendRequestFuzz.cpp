// Input layout: byte 0 picks the path, byte 1 bit 0 whether a valid session
// is sent (bit 1: a garbage one instead), the rest is the request body. The
// same bytes also go through the server's config reader and the token check.
#include "apps/emberwild-server/ServerConfigFile.h"
#include "backend/server/BackendApi.h"
#include "backend/server/BackendConfig.h"
#include "base/auth/MultiplayerToken.h"
#include "base/log/Log.h"
#include "backend/store/SqliteStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSecret = "fuzz-secret-0123456789abcdef";

constexpr std::array<const char*, 11> kPaths = {
    "/client/login_custom_id",
    "/client/update_display_name",
    "/client/multiplayer_token",
    "/client/inventory",
    "/client/subtract_currency",
    "/client/title_data",
    "/client/read_only_data",
    "/client/execute_function",
    "/healthz",
    "/client/unknown",
    "",
};

// A moderator with coins and title data, so authorised paths run deep.
struct Service {
    Backend::SqliteStore store{":memory:"};
    Backend::BackendApi api{store, Backend::BackendConfig{}, kSecret};
    std::string ticket;

    Service() {
        const auto login =
            api.Handle("POST", "/client/login_custom_id", "", R"({"custom_id":"fuzz","create_account":true})");
        ticket = login.body.at("session_ticket").get<std::string>();
        const std::string id = login.body.at("player_id").get<std::string>();
        store.SetReadOnlyData(id, "isModerator", "true");
        store.GrantCurrency(id, "GD", 1000000);
        store.SetTitleData("version_android", "1.0.0");
    }
};

std::unique_ptr<Service>& Instance() {
    static std::unique_ptr<Service> service;
    return service;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Base::Log::SetEcho(false), true);
    (void)quiet;
    static unsigned runs = 0;
    // A fresh store now and then keeps stored feedback from growing without bound.
    if (!Instance() || ++runs % 4096 == 0) Instance() = std::make_unique<Service>();
    Service& service = *Instance();

    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* path = size > 0 ? kPaths[data[0] % kPaths.size()] : kPaths[0];
    const std::uint8_t flags = size > 1 ? data[1] : 0;
    const std::string ticket = (flags & 1) ? service.ticket : (flags & 2) ? input.substr(0, 43) : "";
    const std::string body = size > 2 ? input.substr(2) : "";

    const auto reply = service.api.Handle((flags & 4) ? "GET" : "POST", path, ticket, body);
    if (reply.status >= 500) __builtin_trap(); // a fault, not a refusal
    (void)reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    Emberwild::Server::ServerConfig config;
    std::vector<std::string> errors;
    std::istringstream configText(input);
    (void)Emberwild::Server::ReadServerConfig(configText, "fuzz.conf", config, errors);
    (void)Base::MultiplayerToken::Verify(input, "", 0, kSecret);
    return 0;
}
