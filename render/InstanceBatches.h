#pragma once
// Opaque renderers of one mesh and one kind of material (the same texture,
// lit or unlit), gathered for a frame into square cells of the ground, so a
// view throws away whole cells it cannot see instead of testing every
// object, and what is left of a group is one instanced draw. Colours and
// emissions travel per instance, so copies tinted apart still share a draw. Cells and groups keep their storage from
// frame to frame; a group nobody added to in a frame is dropped at the next
// Clear(), releasing its mesh.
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

    void Clear();
    void Add(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material, const Engine::Matrix4x4& model);
    // The batches of what lies in cells the frustum sees, in a stable order.
    const std::vector<InstanceBatch>& Select(const Frustum& frustum);
    // kFloatsPerInstance floats per instance of the selected batches.
    const std::vector<float>& instanceData() const { return data_; }
    int cellsTested() const { return cellsTested_; }
    int cellsSeen() const { return cellsSeen_; }

private:
    struct Cell {
        Engine::Vector3 min, max;
        std::vector<float> data; // kFloatsPerInstance each
    };
    struct Group {
        Engine::MeshPtr mesh;
        Engine::MaterialPtr material;
        std::unordered_map<std::int64_t, Cell> cells;
        bool used = false;
    };
    struct Key {
        const Engine::Mesh* mesh;
        std::string texture;
        bool unlit;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Group& GroupFor(const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material);

    std::vector<Group> groups_;
    std::unordered_map<Key, std::size_t, KeyHash> index_;
    std::vector<InstanceBatch> batches_;
    std::vector<float> data_;
    int cellsTested_ = 0, cellsSeen_ = 0;
};

} // namespace Render
