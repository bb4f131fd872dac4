#pragma once
// Frame times of the last few hundred frames, and what the last frame drew,
// for the frame-rate label and for reporting how fast a scene draws.
#include <cstddef>
#include <string>
#include <vector>

namespace Render {

struct DrawCounts {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
    double submitSeconds = 0.0; // the CPU's time handing the frame to the GPU
};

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

    void RecordDrawing(const DrawCounts& counts);
    const DrawCounts& lastDrawing() const { return lastDrawing_; }
    // Over every drawing recorded; 0 with none.
    double meanSubmitSeconds() const;
    // "draw calls 12, triangles 34567, instances 1400"
    std::string DrawLabel() const;

private:
    std::size_t capacity_;
    std::vector<double> samples_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
    DrawCounts lastDrawing_;
    double submitTotal_ = 0.0;
    std::size_t drawings_ = 0;
};

} // namespace Render
