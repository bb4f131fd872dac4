#include "render/InstanceBatches.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Render {

using Engine::Vector3;

std::size_t InstanceBatches::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
}

void InstanceBatches::Clear() {
    std::erase_if(groups_, [](const Group& g) { return !g.used; });
    index_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& group = groups_[i];
        index_[{group.mesh.get(), group.material.get()}] = i;
        group.used = false;
        // Cells left empty for a frame go: the world's objects come and go.
        std::erase_if(group.cells, [](const auto& cell) { return cell.second.instances.empty(); });
        for (auto& [key, cell] : group.cells) cell.instances.clear();
    }
}

InstanceBatches::Group& InstanceBatches::GroupFor(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material) {
    const auto [it, added] = index_.try_emplace({mesh.get(), material.get()}, groups_.size());
    if (added) groups_.push_back({mesh, material, {}, false});
    return groups_[it->second];
}

void InstanceBatches::Add(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material,
                          const Engine::Matrix4x4& model, float drawFrom, float drawTo) {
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
    if (added || cell.instances.empty()) {
        cell.min = centre - reach;
        cell.max = centre + reach;
    } else {
        cell.min = Vector3::Min(cell.min, centre - reach);
        cell.max = Vector3::Max(cell.max, centre + reach);
    }
    const float inf = std::numeric_limits<float>::infinity();
    cell.instances.push_back({model, drawFrom * drawFrom, drawTo >= inf ? inf : drawTo * drawTo});
}

void InstanceBatches::SelectCell(const Cell& cell, Vector3 eye) {
    for (const Instance& instance : cell.instances) {
        const float dx = instance.model.at(0, 3) - eye.x, dz = instance.model.at(2, 3) - eye.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 < instance.from2 || d2 >= instance.to2) continue;
        matrices_.insert(matrices_.end(), instance.model.m.begin(), instance.model.m.end());
    }
}

const std::vector<InstanceBatch>& InstanceBatches::Select(const Frustum& frustum, Vector3 eye, bool cull) {
    batches_.clear();
    matrices_.clear();
    cellsTested_ = cellsSeen_ = 0;
    for (const Group& group : groups_) {
        if (!group.used) continue;
        const int first = static_cast<int>(matrices_.size() / 16);
        for (const auto& [key, cell] : group.cells) {
            if (cell.instances.empty()) continue;
            ++cellsTested_;
            if (cull && !frustum.SeesBox((cell.min + cell.max) * 0.5f, (cell.max - cell.min) * 0.5f)) continue;
            ++cellsSeen_;
            SelectCell(cell, eye);
        }
        const int count = static_cast<int>(matrices_.size() / 16) - first;
        if (count > 0) batches_.push_back({group.mesh, group.material, first, count});
    }
    return batches_;
}

} // namespace Render
