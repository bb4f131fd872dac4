#pragma once
// Opaque renderers of one mesh and one kind of material (the same texture,
// lit or unlit), kept from frame to frame in square cells of the ground, so a
// view throws away whole cells it cannot see instead of testing every
// object, and what is left of a group is one instanced draw. Colours and
// emissions travel per instance, so copies tinted apart still share a draw.
// An instance stays where it was placed until it is placed again or removed:
// a frame where nothing changed rebuilds no cell, and when the same cells
// are seen again the instance data is the last frame's, unchanged.
// A group left without instances releases its mesh and material.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/math/Matrix4x4.h"
#include "base/math/Vector3.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"
#include "render/Frustum.h"

namespace Render {

struct InstanceBatch {
    Engine::MeshPtr mesh;
    Engine::MaterialPtr material; // the first of the group: its texture and lighting
    int first = 0;                // index of the first instance in InstanceBatches::instanceData()
    int count = 0;
};

class InstanceBatches {
public:
    static constexpr float kCellSize = 32.0f; // metres
    // Per instance: the column-major model matrix, the colour, the emission.
    static constexpr int kFloatsPerInstance = 24;

    // Where one instance lives. Its owner keeps it at a fixed address while
    // placed: the batches update `index` when they move the instance.
    struct Slot {
        int group = -1; // -1: not placed
        std::int64_t cell = 0;
        int index = 0;
        bool placed() const { return group >= 0; }
    };

    InstanceBatches() = default;
    InstanceBatches(const InstanceBatches&) = delete;
    InstanceBatches& operator=(const InstanceBatches&) = delete;

    // Puts the instance at `slot` into the group of `mesh` and `material`
    // and the cell of `model`, or updates it there when nothing but its
    // values changed.
    void Place(Slot& slot, const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material,
               const Engine::Matrix4x4& model);
    void Remove(Slot& slot);
    // The batches of what lies in cells the frustum sees, in a stable order.
    const std::vector<InstanceBatch>& Select(const Frustum& frustum);
    // kFloatsPerInstance floats per instance of the selected batches.
    const std::vector<float>& instanceData() const { return data_; }
    // Whether the last Select() made instanceData() differ from the one before.
    bool dataChanged() const { return dataChanged_; }
    int cellsTested() const { return cellsTested_; }
    int cellsSeen() const { return cellsSeen_; }
    int cellsRebuilt() const { return cellsRebuilt_; }

private:
    struct Cell {
        Engine::Vector3 min, max;
        std::vector<float> data; // kFloatsPerInstance each
        std::vector<Slot*> owners;
        bool dirty = true;
    };
    struct Key {
        const Engine::Mesh* mesh;
        std::string texture;
        bool unlit;
        bool operator==(const Key&) const = default;
    };
    struct Group {
        Key key;
        Engine::MeshPtr mesh;
        Engine::MaterialPtr material;
        std::unordered_map<std::int64_t, Cell> cells;
        int instances = 0;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const Engine::Mesh* mesh, const Engine::Material& material);
    static std::int64_t CellOf(const Engine::Matrix4x4& model);
    int GroupFor(Key key, const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material);
    void Bound(const Group& group, Cell& cell) const;

    std::vector<Group> groups_; // an emptied group stays, without a mesh, for the next new one
    std::vector<int> freeGroups_;
    std::unordered_map<Key, int, KeyHash> index_;
    std::vector<InstanceBatch> batches_;
    std::vector<float> data_;
    std::vector<std::pair<int, const Cell*>> seen_, seenBefore_; // group, cell
    bool dataChanged_ = false;
    int cellsTested_ = 0, cellsSeen_ = 0, cellsRebuilt_ = 0;
};

} // namespace Render
