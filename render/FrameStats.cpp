/*
 * Keeps recent frame times in a ring buffer and turns them into averages, percentiles and label
 * text. Record fills the buffer that the time queries read afresh on each call, while
 * RecordDrawing keeps the latest draw counts and a running submit-time total over the whole run.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Render {

void FrameStats::Record(double s) {
    // Written as a negated test so that NaN is dropped too, since it fails the comparison.
    if (!(s >= 0.0)) return;
    ++total_;
    if (samples_.size() < capacity_) {
        samples_.push_back(s);
        return;
    }
    // Once the buffer is full, next_ points at the oldest sample, so the new one replaces it.
    samples_[next_] = s;
    next_ = (next_ + 1) % capacity_;
}

double FrameStats::meanSeconds() const {
    return samples_.empty()
               ? 0.0
               : std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

double FrameStats::maxSeconds() const {
    return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

double FrameStats::PercentileSeconds(double p) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // With ten samples, p = 95 gives ceil(9.5) = 10, so index 9, the largest; p = 0 gives rank 0
    // and falls to index 0.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::framesPerSecond() const {
    const double mean = meanSeconds();
    return mean > 0.0 ? 1.0 / mean : 0.0;
}

std::string FrameStats::Label() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f FPS (%.1f ms)", framesPerSecond(), meanSeconds() * 1000.0);
    return text;
}

void FrameStats::RecordDrawing(const DrawCounts& counts) {
    lastDrawing_ = counts;
    if (counts.submitSeconds >= 0.0) submitTotal_ += counts.submitSeconds;
    ++drawings_;
}

double FrameStats::meanSubmitSeconds() const { return drawings_ ? submitTotal_ / static_cast<double>(drawings_) : 0.0; }

std::string FrameStats::DrawLabel() const {
    return "draw calls " + std::to_string(lastDrawing_.drawCalls) + ", triangles " +
           std::to_string(lastDrawing_.triangles) + ", instances " + std::to_string(lastDrawing_.instances);
}

} // namespace Render
