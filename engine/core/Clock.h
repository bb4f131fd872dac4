#pragma once
// The source of real time. The world reads it for realtimeSinceStartup and for
// real-time waits; tests inject a ManualClock so real time is deterministic.
namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds > 0.0 ? seconds : 0.0; }

private:
    double now_ = 0.0;
};

} // namespace Engine
