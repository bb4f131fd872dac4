/*
 * Draws a frame: Render finds the scene's cameras and lets RenderCamera draw each in turn, then
 * frees what went unused. For one camera the order is clear or sky, terrain and single opaque
 * objects, instanced batches, particles, and last the see-through objects from far to near. scene_
 * is valid only during Render. GL state carries over from step to step, so a step that turns depth
 * writes off turns them on again. What a camera needs again next frame, its draw lists and
 * instance buffer, lives in a CameraState.
 */
#include "render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/ReflectionProbe.h"
#include "engine/view/RenderSettings.h"
#include "engine/view/Screen.h"
#include "engine/core/World.h"
#include "render/Frustum.h"
#include "render/SceneIndex.h"
#include "render/Shaders.h"

using namespace Engine;

namespace Render {
namespace {

constexpr GLuint kModelAttribute = 4; // four columns: 4..7
constexpr GLuint kTintAttribute = 8, kGlowAttribute = 9;

// Adds the time `call` takes to `seconds`. A software renderer shades the
// vertices and sorts the triangles of a draw inside the call, on this
// thread, and may wait in an upload for the frame before it.
template <class Call> void Timed(double& seconds, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

struct Renderer::View {
    const Camera* camera;
    Vector3 position, forward, right, up;
    Matrix4x4 viewProjection;
};

Renderer::Renderer() = default;

// The keys of cameraStates_ are not followed, so the cameras may already be gone. The GL context
// must still be current.
Renderer::~Renderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    for (auto& [camera, state] : cameraStates_) glDeleteBuffers(1, &state->instanceVbo);
}

// Must run with a GL context before the first Render, which uses cache_ unchecked. The builds stop
// at the first failure, but the vertex arrays are made either way and the result is returned at
// the end.
bool Renderer::Init() {
    cache_ = std::make_unique<GpuCache>();
    const bool ok = lit_.Build("lit", Shaders::kLitVertex, Shaders::kLitFragment) &&
                    sky_.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment) &&
                    particles_.Build("particles", Shaders::kParticleVertex, Shaders::kParticleFragment) && post_.Init();
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    // The vertex array remembers the buffer and this layout, so DrawParticles only refills the
    // buffer. A vertex is 36 bytes: position at byte 0, corner at 12, colour at 20.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float); // position 3, corner 2, colour 4
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return ok;
}

void Renderer::Render(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    // Without the world's index, one search of the scene a frame builds it.
    std::optional<SceneIndex> searched;
    scene_ = World::Get<SceneIndex>();
    // scene_ may now point at the local above, so every way out of this function must set it back
    // to null.
    if (!scene_) scene_ = &searched.emplace();
    Screen::SetSize(width, height);
    // Probes come before the cameras because SetFrameUniforms reads their captured colours.
    RefreshProbes();
    const std::vector<Camera*> cameras = Camera::InDrawOrder(scene_->cameras());
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (cameras.empty()) {
        // Warns once, and again only after a camera has come and gone.
        if (!warnedNoCamera_) Log::Warning("Renderer: the scene has no enabled camera; the screen stays black");
        warnedNoCamera_ = true;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene_ = nullptr;
        return;
    }
    warnedNoCamera_ = false;
    for (const Camera* camera : cameras) RenderCamera(*camera, width, height);
    SweepCameraStates();
    scene_ = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    cache_->Sweep();
    shapes_.Sweep();
    stats_.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::RenderCamera(const Camera& camera, int width, int height) {
    float x, y, w, h;
    camera.PixelRect(x, y, w, h);
    const bool effects = post_.Begin(camera, width, height);
    glViewport(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    // glClear ignores the viewport but obeys the scissor box, so without it a small camera would
    // clear the whole target.
    glScissor(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    glEnable(GL_SCISSOR_TEST);
    const Transform& t = camera.transform();
    // Matrices act on column vectors: a point goes through the view matrix first, then the
    // projection.
    View view{&camera,   t.position(), t.forward(),
              t.right(), t.up(),       camera.projectionMatrix() * camera.worldToCameraMatrix()};
    Clear(camera, view);
    ++stats_.cameras;

    std::vector<DrawItem> opaque, transparent;
    CollectTerrains(view, opaque);
    CameraState& state = StateFor(camera);
    state.draws.Collect(scene_->meshRenderers(), scene_->meshRenderersVersion(),
                        {&camera, view.position, options_.instancing, options_.drawRanges}, shapes_, opaque,
                        transparent);
    stats_.matricesRefreshed += state.draws.matricesRefreshed();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // generated and composed meshes are not all closed
    lit_.Use();
    SetFrameUniforms(view);
    DrawItems(opaque);
    DrawBatches(state, view);
    DrawParticles(view);
    // See-through surfaces are tested against the opaque depth but write none, so they never hide
    // one another; their order alone decides how they mix.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // A see-through closed mesh would blend its far side too and look twice
    // as thick. Engine meshes wind outward faces so that, through the
    // left-handed projection, they turn clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // DrawParticles may have left its own program in use; the values set by SetFrameUniforms are
    // still stored in lit_.
    lit_.Use();
    // Blending mixes with what is already there, so the farthest goes first.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    DrawItems(transparent);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (effects) post_.End(camera, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

// DepthOnly and Nothing keep the colours already in the bound target. Depth writes must be on
// here, since glClear obeys the depth mask.
void Renderer::Clear(const Camera& camera, const View& view) {
    switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(view);
        break;
    case Camera::ClearFlags::SolidColor: {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
    }
}

void Renderer::DrawSky(const View& view) {
    const RenderSettings::Sky sky = RenderSettings::CurrentSky();
    // Stays off after the sky; RenderCamera turns the test on again before the meshes.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.Use();
    sky_.Set("uInverseViewProjection", view.viewProjection.Inverse());
    sky_.Set("uSkyTop", sky.top);
    sky_.Set("uSkyHorizon", sky.horizon);
    sky_.Set("uSkyGround", sky.ground);
    sky_.Set("uFogOn", RenderSettings::fog ? 1 : 0);
    sky_.Set("uFogColor", RenderSettings::fogColor);
    glBindVertexArray(skyVao_);
    Timed(stats_.drawSeconds, [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

static void SetFogUniforms(GlProgram& program) {
    int mode = 0;
    // 0 means no fog, so the modes shift up by one: a fogMode of value 1 is sent as 2.
    if (RenderSettings::fog) mode = 1 + static_cast<int>(RenderSettings::fogMode);
    program.Set("uFogMode", mode);
    program.Set("uFogParams",
                Vector3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity));
    program.Set("uFogColor", RenderSettings::fogColor);
}

void Renderer::SetFrameUniforms(const View& view) {
    lit_.Set("uViewProjection", view.viewProjection);
    lit_.Set("uCameraPosition", view.position);
    const Color ambient = RenderSettings::AmbientColor();
    lit_.Set("uAmbient", Vector3(ambient.r, ambient.g, ambient.b));
    SetFogUniforms(lit_);
    lit_.Set("uTexture", 0);
    // The nearest refreshed probe around the camera tints glancing reflections.
    Color reflection = Color::Black();
    // The reflection stays black unless an enabled probe that has been refreshed contains the
    // camera.
    for (ReflectionProbe* probe : scene_->probes())
        if (probe->isActiveAndEnabled() && probe->refreshesDone() > 0 && probe->Contains(view.position)) {
            reflection = probe->capturedColor() * (probe->intensity * RenderSettings::reflectionIntensity);
            break;
        }
    lit_.Set("uReflection", Vector3(reflection.r, reflection.g, reflection.b));

    int count = 0;
    // Array elements past uLightCount keep their values from an earlier camera, so the count has
    // to be sent along with the lights.
    for (const Light* light : Light::ForView(scene_->lights(), view.position, Shaders::kMaxLights)) {
        const std::string i = "[" + std::to_string(count) + "]";
        const Transform& t = light->transform();
        // Travels as the fourth number of the position: 0 directional, 1 point, 2 otherwise.
        const float type =
            light->type == Light::Type::Directional ? 0.0f : (light->type == Light::Type::Point ? 1.0f : 2.0f);
        const Vector3 p = t.position(), d = t.forward();
        // The clamp keeps the half angle under 90 degrees and its cosine above zero. A spotAngle
        // of 60 gives the cosine of 30 degrees, about 0.866.
        const float cosHalf = std::cos(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
        const Color c = light->color * light->currentIntensity();
        lit_.Set(("uLightPosition" + i).c_str(), p.x, p.y, p.z, type);
        lit_.Set(("uLightDirection" + i).c_str(), d.x, d.y, d.z, cosHalf);
        lit_.Set(("uLightColor" + i).c_str(), c.r, c.g, c.b, light->range);
        ++count;
    }
    lit_.Set("uLightCount", count);
}

// Finds or makes the camera's state and marks it as used, which saves it from this frame's
// SweepCameraStates.
Renderer::CameraState& Renderer::StateFor(const Camera& camera) {
    std::unique_ptr<CameraState>& state = cameraStates_[&camera];
    if (!state) {
        state = std::make_unique<CameraState>();
        glGenBuffers(1, &state->instanceVbo);
    }
    state->used = true;
    return *state;
}

// A camera that drew nothing this frame is gone or off: its lists go too.
void Renderer::SweepCameraStates() {
    for (auto it = cameraStates_.begin(); it != cameraStates_.end();) {
        if (std::exchange(it->second->used, false)) {
            ++it;
            continue;
        }
        glDeleteBuffers(1, &it->second->instanceVbo);
        it = cameraStates_.erase(it);
    }
}

void Renderer::CollectTerrains(const View& view, std::vector<DrawItem>& opaque) {
    std::vector<const Terrain*> alive;
    const Frustum frustum(view.viewProjection);
    std::vector<MeshPtr> chunks;
    for (const Terrain* terrain : scene_->terrains()) {
        // Every terrain of the scene is listed, even one that is off or hidden from this camera,
        // so Keep is not told it is gone just because it is skipped here.
        alive.push_back(terrain);
        if (!terrain->isActiveAndEnabled() || !view.camera->SeesLayer(terrain->gameObject().layer())) continue;
        chunks.clear();
        if (options_.terrainDetail)
            terrains_.Select(*terrain, frustum, view.position, chunks);
        else if (MeshPtr whole = terrains_.MeshFor(*terrain))
            chunks.push_back(std::move(whole));
        const Matrix4x4 model = Matrix4x4::Translate(terrain->GetPosition());
        // The item only points at the material list, which terrains_ must leave in place until
        // DrawItems has run. The distance can be 0 because RenderCamera sorts only the transparent
        // list.
        for (MeshPtr& chunk : chunks) opaque.push_back({std::move(chunk), &terrains_.materials(), model, 0.0f});
        stats_.terrainChunks += static_cast<int>(chunks.size());
    }
    terrains_.Keep(alive);
}

// The quality's mip limit, kept within the levels the texture has.
int Renderer::MipBase(const std::string& id) {
    const int limit = QualitySettings::globalTextureMipmapLimit();
    if (limit == 0 || id.empty()) return 0;
    const Texture2DPtr texture = TextureLibrary::Find(id);
    if (!texture) return 0;
    int levels = 0;
    // Counts halvings until the longer side is 1: 1024 by 512 gives 10 and 2 by 2 gives 1, so a
    // limit of 2 becomes 1 for the small one. A base level past the last one would leave the
    // texture incomplete.
    for (int size = std::max(texture->width(), texture->height()); size > 1; size /= 2) ++levels;
    return std::min(limit, levels);
}

// Needs lit_ in use and texture unit 0 active, as both callers arrange.
void Renderer::SetMaterial(const Material& material) {
    lit_.Set("uUnlit", material.unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, cache_->Texture(material.texture));
    // The base level is stored in the texture, not in the program, so it is set again at each bind
    // to follow a changed quality setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, MipBase(material.texture));
}

// What an object drawn by itself has per instance comes from the constant
// values of the instance attributes, which no array feeds outside a batch.
void Renderer::DrawItems(const std::vector<DrawItem>& items) {
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& item : items) {
        const GpuMesh* gpu = cache_->Mesh(item.mesh);
        if (!gpu || gpu->indexCount == 0) continue;
        for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModelAttribute + c, item.model.m.data() + 4 * c);
        glBindVertexArray(gpu->vao);
        ++stats_.instances;
        // Each material draws the whole mesh again. With 36 indices and two materials that counts
        // as one instance, two draw calls and 24 triangles.
        for (const MaterialPtr& material : *item.materials) {
            if (!material) continue;
            const Color tint = material->color, glow = material->emission;
            glVertexAttrib4f(kTintAttribute, tint.r, tint.g, tint.b, tint.a);
            glVertexAttrib4f(kGlowAttribute, glow.r, glow.g, glow.b, glow.a);
            SetMaterial(*material);
            Timed(stats_.drawSeconds, [&] { glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr); });
            ++stats_.drawCalls;
            stats_.triangles += gpu->indexCount / 3;
        }
    }
    glBindVertexArray(0);
}

void Renderer::DrawBatches(CameraState& state, const View& view) {
    InstanceBatches& instances = state.draws.batches();
    const std::vector<InstanceBatch>& batches = instances.Select(Frustum(view.viewProjection));
    stats_.cellsRebuilt += instances.cellsRebuilt();
    // Nothing is seen, so nothing is uploaded. The next selection that does see cells differs from
    // this one and sets dataChanged, so the skipped upload is not missed.
    if (batches.empty()) return;
    const GLuint instanceVbo = state.instanceVbo;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The buffer belongs to this camera, so when nothing changed it still holds the right floats
    // from the last upload.
    if (instances.dataChanged()) {
        // A fresh store: the GPU may still read the last one.
        const std::vector<float>& data = instances.instanceData();
        Timed(stats_.uploadSeconds, [&] {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STATIC_DRAW);
        });
        stats_.instancesUploaded = true;
    }
    glActiveTexture(GL_TEXTURE0);
    constexpr GLsizei kStride = InstanceBatches::kFloatsPerInstance * sizeof(float);
    // Model columns at 0, 4, 8, 12 floats; tint at 16, glow at 20.
    constexpr GLuint kAttributes = kGlowAttribute - kModelAttribute + 1;
    for (const InstanceBatch& batch : batches) {
        const GpuMesh* gpu = cache_->Mesh(batch.mesh);
        if (!gpu || gpu->indexCount == 0) continue;
        glBindVertexArray(gpu->vao);
        // glVertexAttribPointer records the buffer bound at that moment, and cache_->Mesh may have
        // bound another while uploading.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint a = 0; a < kAttributes; ++a) {
            // The batch's start goes into the offset, as the draw itself starts at instance 0.
            // With first = 10 the tint, a = 4, lies at 10 * 96 + 64 = 1024 bytes.
            const std::size_t offset = static_cast<std::size_t>(batch.first) * kStride + a * 4 * sizeof(float);
            glEnableVertexAttribArray(kModelAttribute + a);
            glVertexAttribPointer(kModelAttribute + a, 4, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(offset));
            // Steps once per instance instead of per vertex, so every vertex of a copy reads the
            // same matrix and colours.
            glVertexAttribDivisor(kModelAttribute + a, 1);
        }
        SetMaterial(*batch.material);
        Timed(stats_.drawSeconds,
              [&] { glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, batch.count); });
        // The mesh's own draws outside a batch read the constant values again.
        for (GLuint a = 0; a < kAttributes; ++a) glDisableVertexAttribArray(kModelAttribute + a);
        ++stats_.drawCalls;
        stats_.instances += batch.count;
        stats_.triangles += static_cast<long long>(gpu->indexCount / 3) * batch.count;
    }
    glBindVertexArray(0);
}

// Gathers the particles of all systems this camera sees into one array and draws them in a single
// call, as quads turned to the camera by its right and up vectors. Runs after the opaque draws, so
// their depth hides the particles behind them.
void Renderer::DrawParticles(const View& view) {
    std::vector<float> data;
    for (const ParticleSystem* system : scene_->particleSystems()) {
        if (!system->isActiveAndEnabled() || !view.camera->SeesLayer(system->gameObject().layer())) continue;
        for (const Particle& p : system->particles()) {
            const Vector3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                const Vector3 q = p.position + r * c[0] + u * c[1];
                data.insert(data.end(), {q.x, q.y, q.z, c[0], c[1], p.color.r, p.color.g, p.color.b, p.color.a});
            }
            ++stats_.particles;
        }
    }
    if (data.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles test depth but do not write it, so they hide neither each other nor the
    // see-through objects drawn next.
    glDepthMask(GL_FALSE);
    particles_.Use();
    particles_.Set("uViewProjection", view.viewProjection);
    particles_.Set("uCameraPosition", view.position);
    SetFogUniforms(particles_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    Timed(stats_.uploadSeconds, [&] {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
    });
    // With 9 floats per vertex and 6 vertices per particle, 10 particles make 540 floats and 60
    // vertices.
    Timed(stats_.drawSeconds, [&] { glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / 9)); });
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats_.drawCalls;
}

void Renderer::RefreshProbes() {
    // A probe's picture is the sky and ambient light around it, averaged; the
    // scene's own objects are not rendered into it.
    for (ReflectionProbe* probe : scene_->probes()) {
        if (!probe->isActiveAndEnabled() || !probe->refreshPending()) continue;
        const RenderSettings::Sky sky = RenderSettings::CurrentSky();
        // The horizon counts twice: 0.2, 0.6 and 0.4 for top, horizon and ground average to (0.2 +
        // 1.2 + 0.4) / 4 = 0.45. Alpha is set apart below, so the result is opaque.
        Color mean = (sky.top + sky.horizon * 2.0f + sky.ground) * 0.25f;
        mean.a = 1.0f;
        probe->CompleteRefresh(mean);
    }
}

} // namespace Render
