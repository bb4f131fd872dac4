/*
 * Refills lazily: no timer runs, and tokens are worked out from the time elapsed whenever a caller
 * asks.
 */
#include "net/server/RateLimiter.h"

#include <algorithm>

namespace Net {

RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(burst), tokens_(burst), last_(Clock::now()) {}

void RateLimiter::Refill(Clock::time_point now) {
    tokens_ = Available(now);
    // Never moves back, or an older now would let the same stretch of time be credited twice.
    last_ = std::max(last_, now);
}

bool RateLimiter::TryTake(Clock::time_point now, double amount) {
    Refill(now);
    // Without the cap, asking 50 of a bucket of 20 could never succeed; now it takes a full
    // bucket.
    amount = std::min(amount, burst_);
    if (tokens_ < amount) return false;
    tokens_ -= amount;
    return true;
}

double RateLimiter::Available(Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    // At 10 per second and burst 20, 4 tokens become 9 after half a second.
    return std::min(burst_, tokens_ + std::max(0.0, elapsed) * perSecond_);
}

bool RateLimiter::Ready(Clock::time_point now) {
    Refill(now);
    return tokens_ >= 1.0;
}

} // namespace Net
