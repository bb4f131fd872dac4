#pragma once
// What the soak reads off the server process while a phase runs: its peak
// resident memory and how much its log grew.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace RelayBench {

struct PhaseFigures {
    double peakRssMb = 0; // 0 when no pid was given
    double logBytes = 0;  // growth of the log file over the phase
    double seconds = 0;
    // Processor time the server spent over the phase: unlike a latency
    // tail it hardly moves with what else the machine is running.
    double serverCpuSeconds = 0;
    double LogMbPerMinute() const { return seconds > 0 ? logBytes / 1e6 * 60.0 / seconds : 0; }
};

class SoakMonitor {
public:
    SoakMonitor(int pid, std::string logPath) : pid_(pid), logPath_(std::move(logPath)) {}
    ~SoakMonitor() { Stop(); }
    SoakMonitor(const SoakMonitor&) = delete;
    SoakMonitor& operator=(const SoakMonitor&) = delete;

    void Begin();
    PhaseFigures End();

private:
    void Stop();
    double RssMb() const;
    double LogSize() const;
    double CpuSeconds() const;

    int pid_;
    std::string logPath_;
    std::atomic<bool> sampling_{false};
    std::atomic<double> peakMb_{0};
    double logAtStart_ = 0;
    double cpuAtStart_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::thread sampler_;
};

} // namespace RelayBench
