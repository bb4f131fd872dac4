#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Backend::Testing {

// Sockets held open against a server on 127.0.0.1:port, from the loopback
// addresses 127.0.0.2 and up (so the caller's own 127.0.0.1 keeps its
// per-address budget): idle ones that never send a byte, and slow ones that
// send one byte of a request head every dripEvery, never finishing it.
class HeldSockets {
public:
    struct Plan {
        int idle = 1000;
        int slow = 1000;
        int addresses = 40; // spread over 127.0.0.2 .. 127.0.0.(1 + addresses)
        std::chrono::milliseconds dripEvery{500};
    };

    HeldSockets(int port, Plan plan);
    ~HeldSockets();
    HeldSockets(const HeldSockets&) = delete;
    HeldSockets& operator=(const HeldSockets&) = delete;

    int Opened() const { return static_cast<int>(sockets_.size()); }
    // Waits up to `within` for the server to close every socket; returns how
    // many it closed.
    int AwaitClosedByServer(std::chrono::milliseconds within);

    // Raises this process's open-files limit to its hard limit (children
    // inherit it); returns the new soft limit.
    static long RaiseOpenFilesLimit();

private:
    void Drip();

    std::vector<int> sockets_; // the first plan.idle are the idle ones
    std::vector<bool> closed_;
    Plan plan_;
    std::atomic<bool> stop_{false};
    std::thread dripper_;
};

// The value of one series ("name" or "name{labels}") in a Prometheus text, -1 when absent.
double MetricValue(const std::string& text, const std::string& series);

} // namespace Backend::Testing
