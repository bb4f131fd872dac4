/*
 * Opens many client connections to a loopback server and holds them while a test measures that
 * server. The constructor connects on the caller's thread, then starts one thread that feeds the
 * slow sockets a byte at a time until the head runs out or the destructor sets stop_.
 * AwaitClosedByServer polls from the caller's thread and keeps its findings in closed_, which the
 * other thread never touches. The socket list stays fixed once that thread runs, so both read it
 * without a lock.
 */
#include "tests/backend/integration/HeldSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace Backend::Testing {
namespace {

// A head that never ends: the padding header goes on as long as the test.
const std::string kSlowHead =
    "POST /client/login_custom_id HTTP/1.1\r\nHost: emberwild\r\nX-Padding: " + std::string(8000, 'a');

int ConnectFrom(int addressIndex, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket: out of file descriptors?");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(addressIndex));
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::string("connect: ") + std::strerror(error));
    }
    return fd;
}

// Closed by the peer: end of stream or a reset, as opposed to nothing yet.
bool PeerClosed(int fd) {
    char byte = 0;
    // The peek takes nothing from the stream, so a socket with an unread reply byte still counts
    // as open.
    const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace

HeldSockets::HeldSockets(int port, Plan plan) : plan_(plan) {
    const int total = plan.idle + plan.slow;
    sockets_.reserve(static_cast<std::size_t>(total));
    // Round robin: the default plan puts 25 idle and 25 slow sockets on each of its 40 addresses.
    for (int i = 0; i < total; ++i) sockets_.push_back(ConnectFrom(1 + i % plan.addresses, port));
    closed_.assign(sockets_.size(), false);
    dripper_ = std::thread([this] { Drip(); });
}

HeldSockets::~HeldSockets() {
    stop_ = true;
    // Joined before the closes, so that Drip cannot send on a descriptor number that has been
    // reused.
    if (dripper_.joinable()) dripper_.join();
    for (const int fd : sockets_) ::close(fd);
}

void HeldSockets::Drip() {
    for (std::size_t sent = 0; !stop_ && sent < kSlowHead.size(); ++sent) {
        for (std::size_t i = static_cast<std::size_t>(plan_.idle); i < sockets_.size(); ++i) {
            ::send(sockets_[i], &kSlowHead[sent], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        // Waits in 10 ms slices, so the destructor need not sit out a whole dripEvery.
        const auto wake = std::chrono::steady_clock::now() + plan_.dripEvery;
        while (!stop_ && std::chrono::steady_clock::now() < wake) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

int HeldSockets::AwaitClosedByServer(std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    int closed = 0;
    while (true) {
        closed = 0;
        for (std::size_t i = 0; i < sockets_.size(); ++i) {
            // A closed socket stays counted; later passes skip it.
            if (!closed_[i] && PeerClosed(sockets_[i])) closed_[i] = true;
            closed += closed_[i] ? 1 : 0;
        }
        if (closed == Opened() || std::chrono::steady_clock::now() >= deadline) return closed;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

long HeldSockets::RaiseOpenFilesLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Read back after the attempt, so a refused raise returns the limit still in force.
    return static_cast<long>(limit.rlim_cur);
}

double MetricValue(const std::string& text, const std::string& series) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The space after the series rejects longer names that merely begin with it.
        if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ') {
            return std::stod(line.substr(series.size() + 1));
        }
    }
    return -1;
}

} // namespace Backend::Testing
