#include "render/InstanceBatches.h"

#include <cmath>
#include <functional>

namespace Render {

using Engine::Vector3;

std::size_t InstanceBatches::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<std::string>()(k.texture) ^ (k.unlit ? 7u : 0u);
}

void InstanceBatches::Clear() {
    std::erase_if(groups_, [](const Group& g) { return !g.used; });
    index_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& group = groups_[i];
        index_[{group.mesh.get(), group.material->texture, group.material->unlit}] = i;
        group.used = false;
        // Cells left empty for a frame go: the world's objects come and go.
        std::erase_if(group.cells, [](const auto& cell) { return cell.second.data.empty(); });
        for (auto& [key, cell] : group.cells) cell.data.clear();
    }
}

InstanceBatches::Group& InstanceBatches::GroupFor(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material) {
    const auto [it, added] = index_.try_emplace({mesh.get(), material->texture, material->unlit}, groups_.size());
    if (added) groups_.push_back({mesh, material, {}, false});
    return groups_[it->second];
}

void InstanceBatches::Add(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material,
                          const Engine::Matrix4x4& model) {
    Group& group = GroupFor(mesh, material);
    group.used = true;
    const Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    const auto cellX = static_cast<std::int64_t>(std::floor(at.x / kCellSize));
    const auto cellZ = static_cast<std::int64_t>(std::floor(at.z / kCellSize));
    // The mesh's box in the world: its centre moved, its half sizes through |rotation x scale|.
    const Engine::Bounds& b = mesh->bounds();
    const Vector3 centre = model.MultiplyPoint3x4(b.center);
    const auto row = [&model, &b](int r) {
        return std::fabs(model.at(r, 0)) * b.extents.x + std::fabs(model.at(r, 1)) * b.extents.y +
               std::fabs(model.at(r, 2)) * b.extents.z;
    };
    const Vector3 reach{row(0), row(1), row(2)};
    const auto [it, added] = group.cells.try_emplace((cellX << 32) ^ (cellZ & 0xFFFFFFFF));
    Cell& cell = it->second;
    if (added || cell.data.empty()) {
        cell.min = centre - reach;
        cell.max = centre + reach;
    } else {
        cell.min = Vector3::Min(cell.min, centre - reach);
        cell.max = Vector3::Max(cell.max, centre + reach);
    }
    const Engine::Color tint = material->color, glow = material->emission;
    cell.data.insert(cell.data.end(), model.m.begin(), model.m.end());
    cell.data.insert(cell.data.end(), {tint.r, tint.g, tint.b, tint.a, glow.r, glow.g, glow.b, glow.a});
}

const std::vector<InstanceBatch>& InstanceBatches::Select(const Frustum& frustum) {
    batches_.clear();
    data_.clear();
    cellsTested_ = cellsSeen_ = 0;
    for (const Group& group : groups_) {
        if (!group.used) continue;
        const int first = static_cast<int>(data_.size() / kFloatsPerInstance);
        for (const auto& [key, cell] : group.cells) {
            if (cell.data.empty()) continue;
            ++cellsTested_;
            if (!frustum.SeesBox((cell.min + cell.max) * 0.5f, (cell.max - cell.min) * 0.5f)) continue;
            ++cellsSeen_;
            data_.insert(data_.end(), cell.data.begin(), cell.data.end());
        }
        const int count = static_cast<int>(data_.size() / kFloatsPerInstance) - first;
        if (count > 0) batches_.push_back({group.mesh, group.material, first, count});
    }
    return batches_;
}

} // namespace Render
