/*
 * Stores a terrain as flat arrays and answers height, normal and paint queries in its own space.
 * Heights and tree positions are fractions of the size, so SetSize stretches both without touching
 * the stored values. Point queries scale metres to grid units, clamp to the grid and read samples
 * there. Each accepted change of size, heights or paint takes a new version from one shared
 * counter, while tree edits leave it alone.
 */
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "base/math/Mathf.h"

namespace Engine {

// size_ starts at one metre per axis, so a size refused by SetSize still leaves non-zero divisors.
// The resolution is raised to 2 before heights_ is allocated, because a single sample would make
// the cell size divide by zero.
TerrainData::TerrainData(int resolution, Vector3 size) : resolution_(resolution), size_(1.0f, 1.0f, 1.0f) {
    if (resolution_ < 2) {
        Log::Error("TerrainData: heightmap resolution " + std::to_string(resolution) + " is below 2; using 2");
        resolution_ = 2;
    }
    SetSize(size);
    heights_.assign(static_cast<std::size_t>(resolution_) * resolution_, 0.0f);
}

// One counter serves all instances, so separate changes to two objects cannot end in equal
// versions. The increment is not locked.
std::uint64_t TerrainData::NextVersion() {
    static std::uint64_t last = 0; // the engine's one main thread
    return ++last;
}

void TerrainData::SetSize(Vector3 size) {
    // Negating the whole test also refuses NaN, which fails every comparison.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        Log::Error("TerrainData: size must be positive on every axis; keeping the previous size");
        return;
    }
    size_ = size;
    version_ = NextVersion();
}

float TerrainData::GetHeightSample(int x, int z) const {
    x = Mathf::Clamp(x, 0, resolution_ - 1);
    z = Mathf::Clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<std::size_t>(z) * resolution_ + x];
}

void TerrainData::SetHeightSample(int x, int z, float h) {
    if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) {
        Log::Error("TerrainData: height sample outside the heightmap ignored");
        return;
    }
    // An infinite sample becomes 0 like NaN, rather than being clamped to 1.
    heights_[static_cast<std::size_t>(z) * resolution_ + x] = std::isfinite(h) ? Mathf::Clamp01(h) : 0.0f;
    version_ = NextVersion();
}

bool TerrainData::SetHeights(const std::vector<float>& h) {
    if (h.size() != heights_.size()) {
        Log::Error("TerrainData: expected " + std::to_string(heights_.size()) + " height samples, got " +
                   std::to_string(h.size()));
        return false;
    }
    for (std::size_t i = 0; i < h.size(); ++i) heights_[i] = std::isfinite(h[i]) ? Mathf::Clamp01(h[i]) : 0.0f;
    version_ = NextVersion();
    return true;
}

float TerrainData::GetInterpolatedHeight(float x, float z) const {
    const float cellX = size_.x / static_cast<float>(resolution_ - 1);
    const float cellZ = size_.z / static_cast<float>(resolution_ - 1);
    const float gx = Mathf::Clamp(x / cellX, 0.0f, static_cast<float>(resolution_ - 1));
    const float gz = Mathf::Clamp(z / cellZ, 0.0f, static_cast<float>(resolution_ - 1));
    // The last cell starts at resolution - 2, so the far edge still has a next sample. With 33
    // samples over 100 m a cell is 3.125 m; x = 100 gives gx = 32, x0 = 31 and fx = 1, which reads
    // sample 32 exactly.
    const int x0 = std::min(static_cast<int>(gx), resolution_ - 2);
    const int z0 = std::min(static_cast<int>(gz), resolution_ - 2);
    const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    const float h00 = GetHeightSample(x0, z0), h10 = GetHeightSample(x0 + 1, z0);
    const float h01 = GetHeightSample(x0, z0 + 1), h11 = GetHeightSample(x0 + 1, z0 + 1);
    const float h = (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz;
    return h * size_.y;
}

Vector3 TerrainData::GetInterpolatedNormal(float x, float z) const {
    // Samples half a cell to either side, so the points are 2e apart. The vector is (-slope x, 1,
    // -slope z) scaled by 2e, and normalising removes that factor.
    const float e = 0.5f * size_.x / static_cast<float>(resolution_ - 1);
    const float dx = GetInterpolatedHeight(x + e, z) - GetInterpolatedHeight(x - e, z);
    const float dz = GetInterpolatedHeight(x, z + e) - GetInterpolatedHeight(x, z - e);
    return Vector3(-dx, 2.0f * e, -dz).Normalized();
}

void TerrainData::SetAlphamapLayout(int res, int layers) {
    if (res < 1 || layers < 0) {
        Log::Error("TerrainData: alphamap layout needs a resolution of at least 1 and a layer count of at least 0");
        return;
    }
    alphaResolution_ = res;
    alphaLayers_ = layers;
    // Discards earlier paint, since a new layout changes what each index refers to.
    alphamap_.assign(static_cast<std::size_t>(res) * res * layers, 0.0f);
    version_ = NextVersion();
}

float TerrainData::GetAlphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || x >= alphaResolution_ || z >= alphaResolution_ || layer < 0 || layer >= alphaLayers_)
        return 0.0f;
    // A cell's weights lie side by side: with resolution 4 and 3 layers, cell (1, 2) layer 2 is at
    // (2 * 4 + 1) * 3 + 2 = 29.
    return alphamap_[(static_cast<std::size_t>(z) * alphaResolution_ + x) * alphaLayers_ + layer];
}

void TerrainData::SetAlphamap(int x, int z, int layer, float w) {
    if (x < 0 || z < 0 || x >= alphaResolution_ || z >= alphaResolution_ || layer < 0 || layer >= alphaLayers_) {
        Log::Error("TerrainData: alphamap cell or layer outside the layout ignored");
        return;
    }
    alphamap_[(static_cast<std::size_t>(z) * alphaResolution_ + x) * alphaLayers_ + layer] =
        std::isfinite(w) ? Mathf::Clamp01(w) : 0.0f;
    version_ = NextVersion();
}

std::vector<float> TerrainData::GetLayerWeightsAt(float x, float z) const {
    std::vector<float> out(static_cast<std::size_t>(alphaLayers_), 0.0f);
    if (alphaResolution_ == 0 || !std::isfinite(x) || !std::isfinite(z)) return out;
    // With 4 cells over 100 m, x = 50 falls in cell 2, while x = 100 computes 4 and is clamped to
    // 3.
    const int cx = Mathf::Clamp(static_cast<int>(std::trunc(x / size_.x * alphaResolution_)), 0, alphaResolution_ - 1);
    const int cz = Mathf::Clamp(static_cast<int>(std::trunc(z / size_.z * alphaResolution_)), 0, alphaResolution_ - 1);
    for (int l = 0; l < alphaLayers_; ++l) out[static_cast<std::size_t>(l)] = GetAlphamap(cx, cz, l);
    return out;
}

int TerrainData::GetDominantLayerAt(float x, float z) const { return DominantLayer(GetLayerWeightsAt(x, z)); }

// The strict comparison makes {0.2, 0.5, 0.5} give 1; an empty list gives 0.
int TerrainData::DominantLayer(const std::vector<float>& w) {
    int best = 0;
    float bestWeight = 0.0f;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] > bestWeight) {
            bestWeight = w[i];
            best = static_cast<int>(i);
        }
    return best;
}

bool TerrainData::RemoveTreeInstance(std::size_t index) {
    if (index >= trees_.size()) {
        Log::Error("TerrainData: no tree instance " + std::to_string(index) + " to remove");
        return false;
    }
    // Later trees move down one index, so indices callers hold for them become stale.
    trees_.erase(trees_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool TerrainData::SetTreeInstance(std::size_t index, const TreeInstance& tree) {
    if (index >= trees_.size()) {
        Log::Error("TerrainData: no tree instance " + std::to_string(index) + " to replace");
        return false;
    }
    trees_[index] = tree;
    return true;
}

Vector3 TerrainData::TreeLocalPosition(const TreeInstance& t) const {
    return {t.position.x * size_.x, t.position.y * size_.y, t.position.z * size_.z};
}

} // namespace Engine
