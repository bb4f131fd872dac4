/*
 * Runs one server process per test and hands out clients, admin commands and the token secret that
 * belong to its data folder. Clients take their URL from the process running at that moment, so
 * those made before RestartServer may hold a port that is no longer served.
 */
#include "tests/backend/integration/ServiceFixture.h"

#include <fstream>
#include <sstream>

namespace Backend::Testing {

// scratch_ is declared first, so it exists before the server starts and is removed only after the
// server has stopped.
ServiceFixture::ServiceFixture()
    : data_(scratch_.Path() / "data"), server_(std::make_unique<ServerProcess>(data_, scratch_.Path())) {}

std::unique_ptr<BackendClient> ServiceFixture::NewClient() const {
    return std::make_unique<BackendClient>(BackendClientSettings{"EMBERWILD", server_->BaseUrl()});
}

std::unique_ptr<BackendClient> ServiceFixture::LoggedInClient(const std::string& customId,
                                                              std::string* playerId) const {
    auto client = NewClient();
    const auto login =
        Await<LoginResult>(*client, [&](auto ok, auto fail) { client->LoginWithCustomId(customId, true, ok, fail); });
    EXPECT_TRUE(login.value) << (login.error ? login.error->report : "");
    if (playerId && login.value) *playerId = login.value->playerId;
    return client;
}

CommandResult ServiceFixture::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--data", data_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(EW_ADMIN_BINARY, all, scratch_.Path());
}

void ServiceFixture::RestartServer() {
    // The old process must be gone before the next one opens the same data folder; make_unique
    // alone would start the new one first.
    EXPECT_EQ(server_->Stop(), 0) << server_->ErrorOutput();
    server_ = std::make_unique<ServerProcess>(data_, scratch_.Path());
}

// Returns the bytes unchanged, a trailing newline included.
std::string ServiceFixture::TokenSecret() const {
    std::ifstream in(data_ / "auth_secret", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace Backend::Testing
