#pragma once
// Hostile clients for the soak: one thread per attack kind, each speaking
// the protocol through a raw ENet peer, reconnecting whenever the server
// cuts it off, for as long as the run lasts.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RelayBenchOptions.h"

namespace RelayBench {

class Flooders {
public:
    explicit Flooders(const Options& options) : options_(options) {}
    ~Flooders() { Stop(); }
    Flooders(const Flooders&) = delete;
    Flooders& operator=(const Flooders&) = delete;

    void Start();
    void Stop();
    // Connections of all kinds that the server ended (cut-offs and refusals).
    int CutOffs() const { return cutOffs_.load(); }
    std::size_t Running() const { return kinds_; }
    // Attack kinds, in the order of their threads.
    static std::vector<std::string> Kinds();

private:
    void Run(const std::string& kind);

    Options options_;
    std::atomic<bool> running_{false};
    std::atomic<int> cutOffs_{0};
    std::vector<std::thread> threads_;
    std::size_t kinds_ = 0;
};

} // namespace RelayBench
