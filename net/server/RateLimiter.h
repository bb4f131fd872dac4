#pragma once
// Token bucket: a sustained rate with a burst allowance.
#include <chrono>

namespace Net {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);
    // Takes amount tokens (at most a burst's worth); false when the bucket
    // holds fewer, and then nothing is taken.
    bool TryTake(Clock::time_point now, double amount = 1.0);
    // Whether one token could be taken now, taking none.
    bool Ready(Clock::time_point now);
    // Tokens the bucket holds now, and whether it is back to a whole burst.
    double Available(Clock::time_point now) const;
    bool Full(Clock::time_point now) const { return Available(now) >= burst_; }

private:
    void Refill(Clock::time_point now);

    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point last_;
};

} // namespace Net
