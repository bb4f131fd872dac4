#pragma once
// The world: every object of the running game, its clocks, its routines, its
// scenes and its engine systems. One world is current at a time (the newest
// one alive); the static lookups (GameObject::Find, Time, SceneManager) read it.
//
// Frame order (RunFrame), the one place it is written down:
//   1. Clocks advance: frameCount, deltaTime = frame duration x timeScale.
//   2. Systems BeginFrame: network dispatch, input.
//   3. Start, for every component whose creation hooks ran before this point
//      and that is enabled, in the order the components were added. So an
//      object created during a frame first runs on the next one.
//   4. Fixed steps, as many as the fixed-step accumulator holds (at most
//      maxFixedStepsPerFrame): FixedUpdate hooks, systems FixedStep (physics,
//      contact hooks), then routines waiting for WaitForFixedUpdate.
//   5. Update hooks.
//   6. Systems Frame.
//   7. Routines waiting for NextFrame, WaitForSeconds(Realtime), WaitUntil.
//   8. LateUpdate hooks.
//   9. Systems LateFrame.
//  10. Destruction of the objects whose Destroy time has come:
//      OnDisable, OnDestroy, then every Ref to them reads as missing.
//  11. Scene load, if one was requested: non-persistent objects destroyed,
//      the scene's builder run, sceneLoaded callbacks.
//  12. Systems EndFrame: presentation.
// Before the first scene load the world runs Application::beforeFirstSceneLoad;
// when the application quits every active component gets OnApplicationQuit.
// Creation hooks (Awake, then OnEnable) run when a component is added to an
// active object, when an inactive object becomes active, or, for a batch
// (Instantiate, scene builders, templates), once the whole batch exists.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class Transform;

class World {
public:
    explicit World(std::unique_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }

    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;
    // The current world's system of type T, or null.
    template <class T> static T* Get() { return current_ ? current_->GetSystem<T>() : nullptr; }

    // One frame of `frameSeconds` (real seconds; scaled by the time scale).
    void RunFrame(double frameSeconds);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    const Clock& clock() const { return *clock_; }
    double realtimeSinceStartup() const { return clock_->Now() - time_.realtimeOrigin; }
    long long fixedStepCount() const { return time_.fixedStepCount; }
    RoutineScheduler& routines() { return routines_; }

    // Scenes by build index.
    void RegisterScene(int buildIndex, std::function<void()> builder);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    void RequestSceneLoad(int buildIndex) { pendingScene_ = buildIndex; }
    // Loads at once; the application uses it for the first scene.
    void LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    // True while a scene load or the world's end destroys the scene's objects:
    // OnDestroy hooks that would record or send what is left (saves, network
    // traffic) check it, since the rest of the scene goes in the same sweep.
    bool isTearingDown() const { return tearingDown_; }
    CallbackList<void(int)>& sceneLoaded() { return sceneLoaded_; }

    void RequestDestroy(Object& object, float delaySeconds);

    // Creation hooks of objects made inside a batch wait for its end.
    class Batch {
    public:
        explicit Batch(World& world);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    std::size_t objectCount() const;
    // Frames from now on add their time to `timings` (null: measure nothing).
    void SetTimings(FrameTimings* timings) { timings_ = timings; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct PendingDestroy {
        std::shared_ptr<LifeToken> target;
        double dueTime;
    };

    void AddObject(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component& component);
    void NotifyComponentAdded(Component& c);
    void RunCreationHooks(Component& c);
    void RunStarts();
    void RunFixedSteps();
    template <class Hook> void ForEachRunning(int list, const char* name, Hook hook);
    void Park(Component& c, int list);
    void Rejoin(Component& c);
    template <class F> void Timed(const std::type_info& who, F&& f);
    template <class F> void ForEachSystem(F&& f);
    void ProcessDestroys();
    void DestroyNow(std::vector<Object*> targets);
    void CollectDying(const std::vector<Object*>& targets, std::vector<GameObject*>& objects,
                      std::vector<Component*>& loose);
    void RunDestroyHooks(const std::vector<GameObject*>& objects, const std::vector<Component*>& dying);
    void Unlink(const std::vector<GameObject*>& objects, const std::vector<Component*>& loose,
                const std::vector<Component*>& dying);
    void LoadPendingScene();
    void Compact();
    void OnApplicationQuit();

    static inline World* current_ = nullptr;
    World* previous_ = nullptr;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    RoutineScheduler routines_;

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order; nulls until compacted
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> components_; // hook order: the order they were added
    // Per frame hook (fixed, update, late), in the order of components_: only
    // the components whose type may override it. A type is dropped from a
    // list once its first call runs the base's empty hook, so a world of
    // placed pieces and props visits only what does something each frame.
    // A component met disabled or inactive leaves too and rejoins at its
    // place when enabled, so thousands of dormant ones cost no frame.
    std::vector<Component*> hookLists_[3];
    // The pass over each list in progress: Rejoin shifts it to keep the
    // component being called, and the pass's end, where they were.
    std::size_t hookCursor_[3] = {0, 0, 0};
    std::size_t hookEnd_[3] = {0, 0, 0};
    bool hookPassing_[3] = {false, false, false};
    std::unordered_map<std::type_index, unsigned char> defaultHooksByType_;
    std::vector<Component*> pendingStart_;
    // Whether a component registered or was enabled since the last pass
    // over pendingStart_: without one, the components still waiting there
    // (on inactive objects, or disabled) cannot start, and the pass is skipped.
    bool startsDue_ = false;
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
    std::vector<PendingDestroy> pendingDestroy_;

    std::map<int, std::function<void()>> scenes_;
    std::optional<int> pendingScene_;
    int activeScene_ = -1;
    bool bootstrapped_ = false;
    bool tearingDown_ = false;
    CallbackList<void(int)> sceneLoaded_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    FrameTimings* timings_ = nullptr;
};

template <class T, class... Args> T& World::AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T> T* World::GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

} // namespace Engine
