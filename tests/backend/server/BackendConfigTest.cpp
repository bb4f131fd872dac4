/*
 * Feeds short config texts to the server's own config reader and checks which values land, which
 * lines are reported and in what words. A second group calls LoadOrCreateAuthSecret on a temp
 * folder and checks where the secret comes from: the config first, then the stored file, then a
 * newly generated value. The config tests share only the Read helper, while the secret tests share
 * a fixture that hands each of them an empty folder.
 */
#include "apps/emberwild-server/ServerConfigFile.h"
#include "backend/server/AuthSecret.h"
#include "backend/server/BackendConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Backend {
namespace {

// Through the reader the server runs: one file for both services.
Emberwild::Server::ServerConfig Read(const std::string& text, std::vector<std::string>& errors) {
    // Starts from the defaults, so a setting that the reader refuses shows up in the tests as its
    // default value.
    Emberwild::Server::ServerConfig config;
    std::istringstream in(text);
    Emberwild::Server::ReadServerConfig(in, "server.conf", config, errors);
    return config;
}

TEST(BackendConfig, ReadsKnownKeysAndReportsEveryBadLine) {
    std::vector<std::string> errors;
    const BackendConfig config = Read("# comment\n"
                                      "\n"
                                      "auth_secret =  s3cr=t with spaces  \n"
                                      "token_lifetime_seconds=120  # two minutes\n"
                                      "session_lifetime_seconds = -4\n"
                                      "max_body_bytes = 12kb\n"
                                      "colour = blue\n"
                                      "no equals sign\n"
                                      "worker_threads = 100000\n"
                                      "worker_threads = 4\r\n",
                                      errors)
                                     .backend;
    // Only the first '=' splits key from value, so the one inside the value stays, while the
    // blanks around the value are dropped.
    EXPECT_EQ(config.authSecret, "s3cr=t with spaces");
    EXPECT_EQ(config.tokenLifetimeSeconds, 120);
    EXPECT_EQ(config.sessionLifetimeSeconds, BackendConfig{}.sessionLifetimeSeconds);
    EXPECT_EQ(config.maxBodyBytes, BackendConfig{}.maxBodyBytes);
    // The refused 100000 does not block the later 4, whose line ends in a carriage return that
    // must not count as part of the number.
    EXPECT_EQ(config.workerThreads, 4);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "server.conf:5: session_lifetime_seconds needs a positive whole number");
    EXPECT_EQ(errors[2], "server.conf:7: unknown setting 'colour'");
}

TEST(BackendConfig, TransportLimitsHaveBoundsAndThePerAddressLimitCanBeOff) {
    std::vector<std::string> errors;
    const BackendConfig config = Read("max_connections_per_address = 0\n"
                                      "max_connections = 0\n"
                                      "request_head_timeout_seconds = 999999999\n"
                                      "keep_alive_timeout_seconds = 5\n"
                                      "shutdown_grace_seconds = 0\n"
                                      "tls_cert_file = /etc/emberwild/cert.pem\n",
                                      errors)
                                     .backend;
    // Zero is accepted here and for shutdown_grace_seconds but refused for max_connections, so the
    // lower bound belongs to the single key.
    EXPECT_EQ(config.maxConnectionsPerAddress, 0);
    EXPECT_EQ(config.maxConnections, BackendConfig{}.maxConnections);
    EXPECT_EQ(config.requestHeadTimeoutSeconds, BackendConfig{}.requestHeadTimeoutSeconds);
    EXPECT_EQ(config.keepAliveTimeoutSeconds, 5);
    EXPECT_EQ(config.shutdownGraceSeconds, 0);
    EXPECT_EQ(config.tlsCertFile, "/etc/emberwild/cert.pem");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "server.conf:2: max_connections needs a positive whole number");
    EXPECT_EQ(errors[1], "server.conf:3: request_head_timeout_seconds may be at most 86400");
}

// One file serves both services: each key reaches the service that owns it,
// and the room service's peer count is not taken for the backend's sockets.
TEST(BackendConfig, TheRoomServiceAndTheBackendEachGetTheirOwnConnectionLimits) {
    std::vector<std::string> errors;
    const auto config = Read("max_peers = 4095\n"
                             "max_peers_per_address = 300\n"
                             "max_connections = 2000\n"
                             "max_connections_per_address = 7\n",
                             errors);
    EXPECT_TRUE(errors.empty());
    // The names cross over: max_peers fills rooms.maxConnections, while max_connections fills the
    // backend's field of that name.
    EXPECT_EQ(config.rooms.maxConnections, 4095u);
    EXPECT_EQ(config.rooms.maxPeersPerAddress, 300u);
    EXPECT_EQ(config.backend.maxConnections, 2000);
    EXPECT_EQ(config.backend.maxConnectionsPerAddress, 7);
}

TEST(BackendConfig, ErrorsNeverEchoTheSecret) {
    std::vector<std::string> errors;
    // Three ways to get the line wrong: no '=', an empty value, and a colon before the real '='.
    // In the third, the text left of the '=' contains the secret, so quoting it as an unknown
    // setting, the way 'colour' is quoted, would print it.
    const auto config = Read("auth_secret\n auth_secret = \nauth_secret: hunter2 = x\n", errors);
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& e : errors) EXPECT_EQ(e.find("hunter2"), std::string::npos) << e;
    EXPECT_FALSE(config.backend.authSecret);
}

class AuthSecretTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart. Tests in one process reuse the path,
        // so it is cleared before use as well as after.
        folder_ = std::filesystem::temp_directory_path() / ("ew-secret-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(AuthSecretTest, GeneratedOnceIntoAPrivateFileAndConfigWins) {
    const std::string first = LoadOrCreateAuthSecret({}, folder_.string());
    // 64 lowercase hex digits, which is 32 bytes at two digits each.
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "auth_secret").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateAuthSecret({}, folder_.string()), first);

    // An emptied folder stands for a new install, where no stored secret can be found.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    EXPECT_NE(LoadOrCreateAuthSecret({}, folder_.string()), first) << "each install gets its own";

    BackendConfig config;
    config.authSecret = "from the config file";
    // The folder holds a generated secret by now, so this shows that the config beats the stored
    // file.
    EXPECT_EQ(LoadOrCreateAuthSecret(config, folder_.string()), "from the config file");
}

TEST_F(AuthSecretTest, TooShortFileIsRefused) {
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the load below.
    std::ofstream(folder_ / "auth_secret") << "short";
    EXPECT_THROW(LoadOrCreateAuthSecret({}, folder_.string()), std::runtime_error);
}

} // namespace
} // namespace Backend
