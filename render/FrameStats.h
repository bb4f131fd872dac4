#pragma once
// Frame times of the last few hundred frames, for the frame-rate label and
// for reporting how fast a scene draws.
#include <cstddef>
#include <string>
#include <vector>

namespace Render {

class FrameStats {
public:
    explicit FrameStats(std::size_t capacity = 600) : capacity_(capacity ? capacity : 1) {}

    void Record(double frameSeconds); // negative values are ignored
    std::size_t count() const { return samples_.size(); }
    std::size_t totalFrames() const { return total_; }
    double meanSeconds() const;
    double maxSeconds() const;
    // p in 0..100 over the kept samples (nearest rank); 0 with no samples.
    double PercentileSeconds(double p) const;
    double framesPerSecond() const;
    // "60.0 FPS (16.7 ms)"
    std::string Label() const;

private:
    std::size_t capacity_;
    std::vector<double> samples_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
};

} // namespace Render
