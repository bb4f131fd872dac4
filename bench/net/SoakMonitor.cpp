/*
 * Reads a process's memory and processor time from Linux's /proc, and a log file's size, and
 * reports them per phase. Begin takes the starting readings and launches a thread that keeps the
 * highest memory seen. End joins that thread and returns the differences since Begin.
 */
#include "SoakMonitor.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace RelayBench {

double SoakMonitor::RssMb() const {
    if (pid_ <= 0) return 0;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        double kb = 0;
        fields >> kb;
        // The kernel gives kB, so 204800 reads as 200.
        return kb / 1024.0;
    }
    return 0;
}

double SoakMonitor::LogSize() const {
    std::error_code error;
    const auto size = logPath_.empty() ? 0 : std::filesystem::file_size(logPath_, error);
    return error ? 0 : static_cast<double>(size);
}

double SoakMonitor::CpuSeconds() const {
    if (pid_ <= 0) return 0;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the parenthesis and the space after it, landing on field 3. Eleven fields are dropped,
    // then 14 and 15 hold user and system time in clock ticks: 250 + 50 ticks at 100 per second
    // make 3 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped; // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void SoakMonitor::Begin() {
    // Assigning over a std::thread that is still joinable would end the program.
    Stop();
    peakMb_ = RssMb();
    logAtStart_ = LogSize();
    cpuAtStart_ = CpuSeconds();
    start_ = std::chrono::steady_clock::now();
    sampling_ = true;
    sampler_ = std::thread([this] {
        while (sampling_.load()) {
            peakMb_ = std::max(peakMb_.load(), RssMb());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

PhaseFigures SoakMonitor::End() {
    // Once joined, the sampler can no longer write the peak read below.
    Stop();
    PhaseFigures f;
    f.peakRssMb = std::max(peakMb_.load(), RssMb());
    f.logBytes = LogSize() - logAtStart_;
    f.serverCpuSeconds = CpuSeconds() - cpuAtStart_;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return f;
}

void SoakMonitor::Stop() {
    sampling_ = false;
    if (sampler_.joinable()) sampler_.join();
}

} // namespace RelayBench
