/*
 * Keeps instances grouped for instanced drawing and picks the visible ones each frame. Place files
 * an instance's floats under a group (mesh, texture, unlit) and, inside it, a ground cell; Remove
 * takes them out; both mark the cell dirty when its contents change. Select then bounds the dirty
 * cells anew, tests every cell against the frustum and packs the seen ones into one array with a
 * batch per group. Group numbers in slots stay valid because an emptied group keeps its place in
 * groups_ and goes on the free list.
 */
#include "render/InstanceBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace Render {

using Engine::Vector3;

std::size_t InstanceBatches::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<std::string>()(k.texture) ^ (k.unlit ? 7u : 0u);
}

InstanceBatches::Key InstanceBatches::KeyOf(const Engine::Mesh* mesh, const Engine::Material& material) {
    return {mesh, material.texture, material.unlit};
}

// Packs the two cell numbers of the model's translation into one key. Rounding down, not towards
// zero, keeps cells equal in size across zero: x = -5 falls in cell -1, x = 5 in cell 0. The mask
// stops a negative z number from spilling its sign bits into the x half.
std::int64_t InstanceBatches::CellOf(const Engine::Matrix4x4& model) {
    const auto cellX = static_cast<std::int64_t>(std::floor(model.at(0, 3) / kCellSize));
    const auto cellZ = static_cast<std::int64_t>(std::floor(model.at(2, 3) / kCellSize));
    return (cellX << 32) ^ (cellZ & 0xFFFFFFFF);
}

int InstanceBatches::GroupFor(Key key, const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material) {
    if (const auto it = index_.find(key); it != index_.end()) return it->second;
    int at = static_cast<int>(groups_.size());
    if (!freeGroups_.empty()) {
        at = freeGroups_.back();
        freeGroups_.pop_back();
    } else {
        groups_.emplace_back();
    }
    // The group holds the mesh itself, so the bare address in its key cannot pass to another mesh
    // while the group is in use.
    groups_[static_cast<std::size_t>(at)] = {key, mesh, material, {}, 0};
    index_.emplace(std::move(key), at);
    return at;
}

void InstanceBatches::Place(Slot& slot, const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material,
                            const Engine::Matrix4x4& model) {
    std::array<float, kFloatsPerInstance> values;
    std::copy(model.m.begin(), model.m.end(), values.begin());
    const Engine::Color tint = material->color, glow = material->emission;
    std::copy_n(std::array{tint.r, tint.g, tint.b, tint.a, glow.r, glow.g, glow.b, glow.a}.begin(), 8,
                values.begin() + 16);
    const std::int64_t cellKey = CellOf(model);
    Key key = KeyOf(mesh.get(), *material);
    if (slot.placed()) {
        Group& group = groups_[static_cast<std::size_t>(slot.group)];
        // Same cell and key: overwrite in place. Identical floats leave the cell clean, which lets
        // Select keep its last result.
        if (slot.cell == cellKey && group.key == key) {
            Cell& cell = group.cells.at(cellKey);
            float* at = cell.data.data() + static_cast<std::ptrdiff_t>(slot.index) * kFloatsPerInstance;
            if (!std::equal(values.begin(), values.end(), at)) {
                std::copy(values.begin(), values.end(), at);
                cell.dirty = true;
            }
            return;
        }
        Remove(slot);
    }
    const int g = GroupFor(std::move(key), mesh, material);
    // GroupFor may grow groups_, so the reference is taken only after it returns.
    Group& group = groups_[static_cast<std::size_t>(g)];
    Cell& cell = group.cells[cellKey];
    slot = {g, cellKey, static_cast<int>(cell.owners.size())};
    cell.data.insert(cell.data.end(), values.begin(), values.end());
    cell.owners.push_back(&slot);
    cell.dirty = true;
    ++group.instances;
}

void InstanceBatches::Remove(Slot& slot) {
    if (!slot.placed()) return;
    Group& group = groups_[static_cast<std::size_t>(slot.group)];
    const auto it = group.cells.find(slot.cell);
    Cell& cell = it->second;
    const auto last = cell.owners.size() - 1, index = static_cast<std::size_t>(slot.index);
    // The last instance fills the gap, so the data stays dense. Removing index 1 of 4 copies
    // floats 72 to 95 onto 24 to 47 and tells the moved instance's slot that its index is now 1.
    if (index != last) {
        std::copy_n(cell.data.begin() + static_cast<std::ptrdiff_t>(last * kFloatsPerInstance), kFloatsPerInstance,
                    cell.data.begin() + static_cast<std::ptrdiff_t>(index * kFloatsPerInstance));
        cell.owners[index] = cell.owners[last];
        cell.owners[index]->index = slot.index;
    }
    cell.owners.pop_back();
    cell.data.resize(last * kFloatsPerInstance);
    cell.dirty = true;
    if (cell.owners.empty()) group.cells.erase(it);
    if (--group.instances == 0) {
        // The key must leave index_ before the group is reset, since the reset wipes it.
        index_.erase(group.key);
        freeGroups_.push_back(slot.group);
        group = {};
    }
    slot = {};
}

// The cell's box in the world: each instance's mesh box, its centre moved and
// its half sizes through |rotation x scale|.
void InstanceBatches::Bound(const Group& group, Cell& cell) const {
    const Engine::Bounds& b = group.mesh->bounds();
    for (std::size_t i = 0; i < cell.owners.size(); ++i) {
        const float* m = cell.data.data() + i * kFloatsPerInstance; // column-major
        const auto row = [m, &b](int r) {
            return std::fabs(m[r]) * b.extents.x + std::fabs(m[4 + r]) * b.extents.y +
                   std::fabs(m[8 + r]) * b.extents.z;
        };
        const auto at = [m, &b](int r) {
            return m[r] * b.center.x + m[4 + r] * b.center.y + m[8 + r] * b.center.z + m[12 + r];
        };
        // Half sizes (1, 1, 1) turned 45 degrees about y reach 1.41 along x and z.
        const Vector3 centre{at(0), at(1), at(2)}, reach{row(0), row(1), row(2)};
        cell.min = i == 0 ? centre - reach : Vector3::Min(cell.min, centre - reach);
        cell.max = i == 0 ? centre + reach : Vector3::Max(cell.max, centre + reach);
    }
    cell.dirty = false;
}

const std::vector<InstanceBatch>& InstanceBatches::Select(const Frustum& frustum) {
    // Last frame's list may point at cells erased since, so its pointers are compared but not
    // followed.
    seenBefore_.swap(seen_);
    seen_.clear();
    cellsTested_ = cellsSeen_ = cellsRebuilt_ = 0;
    bool changed = false;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        for (auto& [key, cell] : group.cells) {
            ++cellsTested_;
            const bool dirty = cell.dirty;
            if (dirty) {
                Bound(group, cell);
                ++cellsRebuilt_;
            }
            if (!frustum.SeesBox((cell.min + cell.max) * 0.5f, (cell.max - cell.min) * 0.5f)) continue;
            ++cellsSeen_;
            // A dirty cell out of view forces no rebuild; once it comes into view, the list of
            // seen cells differs anyway.
            changed = changed || dirty;
            seen_.emplace_back(static_cast<int>(g), &cell);
        }
    }
    dataChanged_ = changed || seen_ != seenBefore_;
    if (!dataChanged_) return batches_;
    batches_.clear();
    data_.clear();
    // Cells of one group are adjacent in seen_, as the loop above goes group by group. Groups 0,
    // 0, 2 make two batches; the step back below makes up for the outer loop's increment.
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        const int g = seen_[i].first;
        const int first = static_cast<int>(data_.size() / kFloatsPerInstance);
        for (; i < seen_.size() && seen_[i].first == g; ++i)
            data_.insert(data_.end(), seen_[i].second->data.begin(), seen_[i].second->data.end());
        --i;
        const Group& group = groups_[static_cast<std::size_t>(g)];
        batches_.push_back(
            {group.mesh, group.material, first, static_cast<int>(data_.size() / kFloatsPerInstance) - first});
    }
    return batches_;
}

} // namespace Render
