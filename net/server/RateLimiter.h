#pragma once
// Token bucket: a sustained rate with a burst allowance.
#include <chrono>

namespace Net {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);
    // Takes one token; false when the bucket is empty.
    bool TryTake(Clock::time_point now);

private:
    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point last_;
};

} // namespace Net
