#pragma once
// Draws the current world's scene through its cameras, lowest depth first:
// sky (or the camera's clear), terrains with their painted layers, opaque
// mesh renderers, particles as
// camera-facing quads, then transparent renderers back to front, all lit by
// the active lights and fogged by RenderSettings. A camera that clears depth
// only (the first-person camera) draws over what the cameras before it drew.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/math/Matrix4x4.h"
#include "render/CameraDraws.h"
#include "render/DrawItem.h"
#include "render/GlProgram.h"
#include "render/GpuCache.h"
#include "render/InstanceBatches.h"
#include "render/MeshShapes.h"
#include "render/PostEffects.h"
#include "render/TerrainMesher.h"

namespace Engine {
class Camera;
class MeshRenderer;
} // namespace Engine

namespace Render {

class SceneIndex;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0; // objects drawn, each instance of an instanced call counted
    int particles = 0;
    int matricesRefreshed = 0; // world matrices computed again: what moved
    int cellsRebuilt = 0;      // instance cells whose contents changed
    int terrainChunks = 0;     // terrain meshes drawn (one without terrain detail)
    bool instancesUploaded = false;
    double submitSeconds = 0.0; // the CPU's time in Render(), the GPU's work not awaited
    // Parts of it: inside draw calls and inside buffer uploads. The rest is
    // ours (lists, culling, state and uniforms).
    double drawSeconds = 0.0, uploadSeconds = 0.0;
};

// How the scene is drawn. The defaults are the game's; the rest is for
// comparing pictures and costs with the plain way.
struct RenderOptions {
    bool instancing = true;    // off: one call per renderer and material, nothing culled
    bool drawRanges = true;    // off: every renderer at any distance (no far forms)
    bool terrainDetail = true; // off: each terrain as one full-detail mesh, nothing culled
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context. False (logged) when a shader fails.
    bool Init();
    // The whole scene into the default framebuffer of `width` x `height` pixels.
    void Render(int width, int height);
    const RenderStats& stats() const { return stats_; }
    RenderOptions& options() { return options_; }
    GpuCache& cache() { return *cache_; }
    TerrainMesher& terrains() { return terrains_; }

private:
    struct View;
    // A camera's own draw list and the buffer its instances went to last.
    struct CameraState {
        CameraDraws draws;
        unsigned instanceVbo = 0;
        bool used = false;
    };
    void RenderCamera(const Engine::Camera& camera, int width, int height);
    void Clear(const Engine::Camera& camera, const View& view);
    void DrawSky(const View& view);
    void SetFrameUniforms(const View& view);
    void CollectTerrains(const View& view, std::vector<DrawItem>& opaque);
    void DrawItems(const std::vector<DrawItem>& items);
    void DrawBatches(CameraState& state, const View& view);
    CameraState& StateFor(const Engine::Camera& camera);
    void SweepCameraStates();
    void SetMaterial(const Engine::Material& material);
    static int MipBase(const std::string& textureId);
    void DrawParticles(const View& view);
    void RefreshProbes();

    std::unique_ptr<GpuCache> cache_;
    TerrainMesher terrains_;
    PostEffects post_;
    GlProgram lit_, sky_, particles_;
    unsigned skyVao_ = 0, particleVao_ = 0, particleVbo_ = 0;
    std::unordered_map<const Engine::Camera*, std::unique_ptr<CameraState>> cameraStates_;
    MeshShapes shapes_;
    RenderStats stats_;
    RenderOptions options_;
    const SceneIndex* scene_ = nullptr; // during Render() only
    bool warnedNoCamera_ = false;
};

} // namespace Render
