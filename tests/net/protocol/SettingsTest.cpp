/*
 * Feeds config text, single settings and command line arguments to the server and client settings
 * and checks the fields and error messages that result. WriteFile() turns a text into a file whose
 * path goes to LoadFile() or into authSecretFile. Bad input is expected to come back as false plus
 * a message, and the server tests also check that a message does not give away a secret.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "net/client/ClientSettings.h"
#include "net/server/ServerSettings.h"

namespace Net {
namespace {

// CTest runs each case in its own process, in parallel: the name must differ
// between processes as well as between calls.
std::string WriteFile(const std::string& text) {
    static int count = 0;
    const std::string path =
        ::testing::TempDir() + "/settings-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".conf";
    // The unnamed stream is closed by the end of this statement, so the text is complete on disk
    // when the caller opens the path.
    std::ofstream(path) << text;
    return path;
}

TEST(ServerSettings, ConfigLinesSetLimitsAndBadLinesAreReportedWithoutTouchingTheKey) {
    ServerSettings s;
    std::vector<std::string> errors;
    const auto path =
        WriteFile("# comment\nrpc_rate = 50   # trailing comment\nauth_required = off\nmax_players_cap = 8\n"
                  "max_message_bytes = 12\nnonsense = 1\nno equals sign\nmax_rooms = -3\nauth_secret = abc\n");
    // False means that at least one line was bad; the good lines have still taken effect, as the
    // checks below show.
    EXPECT_FALSE(s.LoadFile(path, errors));
    EXPECT_EQ(s.rpcRate, 50.0);
    EXPECT_FALSE(s.authRequired);
    EXPECT_EQ(s.maxPlayersCap, 8);
    // Compared with a fresh ServerSettings, so the test holds whatever the default is.
    EXPECT_EQ(s.maxMessageBytes, ServerSettings{}.maxMessageBytes) << "below the minimum: unchanged";
    EXPECT_EQ(s.maxRooms, ServerSettings{}.maxRooms);
    EXPECT_EQ(s.ResolveAuthSecret(), "abc");
    // One error for each bad line, in file order. ASSERT because the lines below index into the
    // vector.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find(":5: bad value for 'max_message_bytes'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("unknown setting 'nonsense'"), std::string::npos);
    EXPECT_NE(errors[2].find("expected 'key = value'"), std::string::npos);
}

TEST(ServerSettings, SecretComesFromItsFileOrTheDataFolderAndIsNeverEchoedInErrors) {
    ServerSettings s;
    const std::string dir = ::testing::TempDir() + "/secret-folder-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/auth_secret") << "from-data-folder\n";
    s.dataDirectory = dir;
    // The file ends in a newline and the secret does not, so the line end has to be stripped.
    EXPECT_EQ(s.ResolveAuthSecret(), "from-data-folder");
    s.authSecretFile = WriteFile("from-file");
    // Both sources are set by now, so this also shows that authSecretFile wins over the data
    // folder.
    EXPECT_EQ(s.ResolveAuthSecret(), "from-file");
    std::string error;
    // Stands for a secret typed in the place of a number: the message may not quote the value.
    EXPECT_FALSE(s.Apply("max_rooms", "hunter2", error));
    EXPECT_EQ(error.find("hunter2"), std::string::npos);
    // "auth_secret: hunter2 = x" splits at the equals sign.
    EXPECT_FALSE(s.Apply("auth_secret: hunter2", "x", error));
    // Here the secret is part of the key. The test above wants the unknown key 'nonsense' quoted,
    // so quoting every unknown key in full would break this check.
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    std::vector<std::string> errors;
    EXPECT_FALSE(s.LoadFile(dir, errors)) << "a folder is not a config file";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot read config file"), std::string::npos);
}

TEST(ClientSettings, FileAndArgumentsFillServerRegionsAndRate) {
    ClientSettings s;
    std::vector<std::string> errors;
    // "region" and "region.eu" are different settings: the part after the dot becomes the key in
    // regions, with its own host and port.
    EXPECT_TRUE(s.LoadFile(
        WriteFile("server = rooms.example:6000\nregion = eu\nregion.eu = 10.0.0.1:7000\nsend_rate = 20\n"), errors));
    EXPECT_EQ(s.server.host, "rooms.example");
    EXPECT_EQ(s.server.port, 6000);
    EXPECT_EQ(s.regions.at("eu").port, 7000);
    EXPECT_EQ(s.sendRate, 20.0);
    // Applied after the file, so --server replaces the address loaded from it. The leading "game"
    // is the program name and must not count as an error.
    EXPECT_TRUE(s.ApplyArguments({"game", "--server", "127.0.0.1:5056", "--app-id", "ew"}, errors));
    EXPECT_EQ(s.server.host, "127.0.0.1");
    EXPECT_EQ(s.applicationId, "ew");
    EXPECT_FALSE(s.ApplyArguments({"--server", "no-port"}, errors));
    // 99999 is above 65535, the highest port number 16 bits can hold.
    EXPECT_FALSE(s.ApplyArguments({"--server", "host:99999"}, errors));
}

} // namespace
} // namespace Net
