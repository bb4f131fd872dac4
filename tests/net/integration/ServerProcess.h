#pragma once
// The real emberwild-server binary, started on a port it picks itself and
// reads back from its first line of output. EMBERWILD_SERVER_BINARY in the
// environment runs another build of it (an older one, to see a test fail).
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace NetTest {

inline constexpr const char* kSecret = "integration-secret";
inline constexpr const char* kAppId = "emberwild-test";

class ServerProcess {
public:
    // extraConfig is appended to a config that requires tokens signed with
    // kSecret for kAppId and sends lobby lists quickly.
    explicit ServerProcess(const std::string& extraConfig = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return port_ != 0; }
    std::uint16_t Port() const { return port_; }
    void Kill(); // SIGKILL: the connection dies without a goodbye
    pid_t Pid() const { return pid_; }
    // Everything the server logged so far (its stderr).
    std::string ErrorOutput() const;

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string folder_; // removed with the process
    std::string configPath_;
    std::string errorPath_;
};

} // namespace NetTest
