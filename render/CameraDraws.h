#pragma once
// What one camera draws of the scene's mesh renderers, kept from frame to
// frame. Each renderer's mesh component, shared shape and world matrix are
// remembered beside the transform's change stamp, and its instance stays in
// its batch until something about it changes, so a frame where nothing
// moved reads no parent chain, looks up no component and rebuilds no cell.
// What cannot be instanced (see-through, several materials, or instancing
// off) comes back as draw items every frame.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/view/MeshFilter.h"
#include "render/DrawItem.h"
#include "render/InstanceBatches.h"
#include "render/MeshShapes.h"

namespace Engine {
class Camera;
class GameObject;
class MeshRenderer;
class Transform;
} // namespace Engine

namespace Render {

class CameraDraws {
public:
    struct View {
        const Engine::Camera* camera;
        Engine::Vector3 eye;
        bool instancing = true;
        bool drawRanges = true;
    };

    // `listVersion` changes whenever `renderers` gained or lost one.
    void Collect(const std::vector<Engine::MeshRenderer*>& renderers, std::uint64_t listVersion, const View& view,
                 MeshShapes& shapes, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
    InstanceBatches& batches() { return batches_; }
    // Renderers whose world matrix was computed again in the last Collect().
    int matricesRefreshed() const { return matricesRefreshed_; }

private:
    struct Entry {
        // A component keeps its object and transform for life: kept here, the
        // walk can fetch all three ahead of use.
        Engine::MeshRenderer* renderer = nullptr;
        const Engine::GameObject* object = nullptr;
        const Engine::Transform* transform = nullptr;
        Engine::Ref<Engine::MeshFilter> filter;
        std::uint64_t stamp = 0; // the transform's, when `model` was made
        Engine::Matrix4x4 model;
        Engine::Vector3 position;
        InstanceBatches::Slot slot;
        // What the slot holds, to tell when it must be placed again.
        const Engine::Mesh* mesh = nullptr;
        unsigned meshVersion = 0, shapeVersion = 0;
        Engine::MeshPtr shape;
        Engine::MaterialPtr material;
        std::uint64_t placedStamp = 0;
        Engine::Color tint, glow;
        std::string texture;
        bool unlit = false;
        bool listed = false;
    };
    void Relist(const std::vector<Engine::MeshRenderer*>& renderers);
    void Unplace(Entry& entry);
    void Fetch(std::size_t at) const;
    void Place(Entry& entry, const Engine::MeshPtr& mesh, const Engine::MaterialPtr& material, MeshShapes& shapes);

    std::unordered_map<const Engine::MeshRenderer*, Entry> entries_; // nodes stay put: slots live in them
    std::vector<Entry*> order_;
    std::uint64_t listVersion_ = 0;
    InstanceBatches batches_;
    int matricesRefreshed_ = 0;
};

} // namespace Render
