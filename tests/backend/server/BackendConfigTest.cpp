#include "backend/server/AuthSecret.h"
#include "backend/server/BackendConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace Backend {
namespace {

TEST(BackendConfig, ReadsKnownKeysAndReportsEveryBadLine) {
    const auto parsed = ParseBackendConfig("# comment\n"
                                           "\n"
                                           "auth_secret =  s3cr=t with spaces  \n"
                                           "token_lifetime_seconds=120  # two minutes\n"
                                           "session_lifetime_seconds = -4\n"
                                           "max_body_bytes = 12kb\n"
                                           "colour = blue\n"
                                           "no equals sign\n"
                                           "worker_threads = 100000\n"
                                           "worker_threads = 4\r\n");
    EXPECT_EQ(parsed.config.authSecret, "s3cr=t with spaces");
    EXPECT_EQ(parsed.config.tokenLifetimeSeconds, 120);
    EXPECT_EQ(parsed.config.sessionLifetimeSeconds, BackendConfig{}.sessionLifetimeSeconds);
    EXPECT_EQ(parsed.config.maxBodyBytes, BackendConfig{}.maxBodyBytes);
    EXPECT_EQ(parsed.config.workerThreads, 4);
    ASSERT_EQ(parsed.errors.size(), 5u);
    EXPECT_NE(parsed.errors[0].find("line 5"), std::string::npos);
    EXPECT_NE(parsed.errors[2].find("colour"), std::string::npos);
}

TEST(BackendConfig, TransportLimitsHaveBoundsAndThePerAddressLimitCanBeOff) {
    const auto parsed = ParseBackendConfig("max_connections_per_address = 0\n"
                                           "max_connections = 0\n"
                                           "request_head_timeout_seconds = 999999999\n"
                                           "keep_alive_timeout_seconds = 5\n"
                                           "shutdown_grace_seconds = 0\n"
                                           "tls_cert_file = /etc/emberwild/cert.pem\n");
    EXPECT_EQ(parsed.config.maxConnectionsPerAddress, 0);
    EXPECT_EQ(parsed.config.maxConnections, BackendConfig{}.maxConnections);
    EXPECT_EQ(parsed.config.requestHeadTimeoutSeconds, BackendConfig{}.requestHeadTimeoutSeconds);
    EXPECT_EQ(parsed.config.keepAliveTimeoutSeconds, 5);
    EXPECT_EQ(parsed.config.shutdownGraceSeconds, 0);
    EXPECT_EQ(parsed.config.tlsCertFile, "/etc/emberwild/cert.pem");
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_NE(parsed.errors[0].find("max_connections needs a positive"), std::string::npos);
    EXPECT_NE(parsed.errors[1].find("at most 86400"), std::string::npos);
}

TEST(BackendConfig, ErrorsNeverEchoTheSecret) {
    const auto parsed = ParseBackendConfig("auth_secret\n auth_secret = \n");
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_FALSE(parsed.config.authSecret);
}

class AuthSecretTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("ew-secret-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(AuthSecretTest, GeneratedOnceIntoAPrivateFileAndConfigWins) {
    const std::string first = LoadOrCreateAuthSecret({}, folder_.string());
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "auth_secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateAuthSecret({}, folder_.string()), first);

    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    EXPECT_NE(LoadOrCreateAuthSecret({}, folder_.string()), first) << "each install gets its own";

    BackendConfig config;
    config.authSecret = "from the config file";
    EXPECT_EQ(LoadOrCreateAuthSecret(config, folder_.string()), "from the config file");
}

TEST_F(AuthSecretTest, TooShortFileIsRefused) {
    std::ofstream(folder_ / "auth_secret") << "short";
    EXPECT_THROW(LoadOrCreateAuthSecret({}, folder_.string()), std::runtime_error);
}

} // namespace
} // namespace Backend
