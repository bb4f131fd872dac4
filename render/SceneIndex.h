#pragma once
// The components the renderer reads every frame, kept as the world adds and
// destroys them, so a frame does not search every object of a crowded scene
// (a search casts every component of every object, several times a frame).
// Lists hold components of inactive objects too; the renderer checks. The
// cameras keep their creation order, which breaks draw-order ties.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace Engine {
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class ReflectionProbe;
class Terrain;
} // namespace Engine

namespace Render {

class SceneIndex final : public Engine::EngineSystem {
public:
    // Starts from what the current world holds now.
    SceneIndex();

    void OnComponentAdded(Engine::Component& component) override;
    void OnComponentDestroyed(Engine::Component& component) override;

    const std::vector<Engine::MeshRenderer*>& meshRenderers() const { return meshRenderers_.items; }
    // Moves whenever meshRenderers() gains or loses one; never the same for
    // two indexes, so a cache kept against one is not fooled by another.
    std::uint64_t meshRenderersVersion() const { return meshRenderersVersion_; }
    const std::vector<Engine::Camera*>& cameras() const { return cameras_.items; }
    const std::vector<Engine::Light*>& lights() const { return lights_.items; }
    const std::vector<Engine::ParticleSystem*>& particleSystems() const { return particles_.items; }
    const std::vector<Engine::ReflectionProbe*>& probes() const { return probes_.items; }
    const std::vector<Engine::Terrain*>& terrains() const { return terrains_.items; }

private:
    template <class T> struct List {
        std::vector<T*> items;
        std::unordered_map<const Engine::Component*, std::size_t> at;
        bool ordered = false; // removal keeps the order (slower)
        void Add(T* item);
        void Remove(const Engine::Component* item);
    };
    template <class T> bool Track(List<T>& list, Engine::Component& component, bool add);
    void Sort(Engine::Component& component, bool add);

    static std::uint64_t NextVersion();

    List<Engine::MeshRenderer> meshRenderers_;
    std::uint64_t meshRenderersVersion_ = NextVersion();
    List<Engine::Camera> cameras_{.ordered = true};
    List<Engine::Light> lights_;
    List<Engine::ParticleSystem> particles_;
    List<Engine::ReflectionProbe> probes_;
    List<Engine::Terrain> terrains_;
};

} // namespace Render
