/*
 * Owns the objects, systems and routines of one world and advances them frame by frame: starts,
 * fixed steps, updates, system frames, routines, late updates, then destruction and a pending
 * scene load. Components are also listed per frame hook as raw pointers in registration order. A
 * member that leaves a list becomes a null gap until Compact closes it, so hooks can disable or
 * remove components while the list is being walked. During its frame the world makes itself the
 * current one and afterwards restores the one before.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// World's hook lists, in the order of Component's hook bits.
enum HookList : int { kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2, kHookLists = 3 };
// Indexed by HookList; the static_assert in RegisterComponent ties these values to Component's own
// bits.
constexpr unsigned char kHookBits[kHookLists] = {1, 2, 4};

} // namespace

World::World(std::unique_ptr<Clock> clock)
    : previous_(current_), clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {
    time_.realtimeOrigin = clock_->Now();
    // previous_ took the old value in the initialiser list. The destructor puts it back, so nested
    // worlds must be destroyed in reverse order of creation.
    current_ = this;
    Application::quitting().Add({this, &World::OnApplicationQuit});
}

void World::OnApplicationQuit() {
    World* saved = current_;
    current_ = this;
    // Walked by index, because a hook may add components and make the vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->enabledNotified_)
            CallHook(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    current_ = saved;
}

World::~World() {
    Application::quitting().Remove({this, &World::OnApplicationQuit});
    // Objects first, with their hooks, while the systems still exist.
    current_ = this;
    // Roots suffice, since DestroyNow collects the trees below them.
    std::vector<Object*> roots;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    tearingDown_ = true;
    DestroyNow(roots);
    // Systems follow the templates one at a time from the last added, so a system is freed before
    // those added ahead of it.
    templates_.clear();
    while (!systems_.empty()) systems_.pop_back();
    current_ = previous_;
}

void World::RunFrame(double frameSeconds) {
    World* saved = current_;
    current_ = this;
    // Negative and NaN lengths count as 0, so clocks do not run backwards.
    const double real = frameSeconds > 0.0 ? frameSeconds : 0.0;
    time_.unscaledDeltaTime = real;
    // A 0.1 s frame at a timeScale of 0.5 moves unscaledTime by 0.1 and time by 0.05.
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    // Ahead of the update passes, which skip components that have not started; one added before
    // the frame can thus get Start and its first Update in the same frame.
    RunStarts();
    RunFixedSteps();
    ForEachRunning(kUpdateList, "Update", [](Component& c) { c.Update(); });
    const auto dt = static_cast<float>(time_.deltaTime);
    ForEachSystem([dt](EngineSystem& s) { s.Frame(dt); });
    Timed(typeid(World), [this] { routines_.ResumeFrame(time_.frameCount, time_.time, realtimeSinceStartup()); });
    ForEachRunning(kLateUpdateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.LateFrame(); });
    // Placed after the hooks, so an object whose destruction they request stays usable until they
    // have run.
    Timed(typeid(World), [this] {
        ProcessDestroys();
        LoadPendingScene();
    });
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
    current_ = saved;
}

template <class F> void World::Timed(const std::type_info& who, F&& f) {
    // With no collector set, measuring costs just this test.
    if (!timings_) return f();
    const auto start = std::chrono::steady_clock::now();
    f();
    timings_->Add(std::type_index(who),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

template <class F> void World::ForEachSystem(F&& f) {
    for (auto& owned : systems_) {
        EngineSystem& system = *owned;
        Timed(typeid(system), [&] { f(system); });
    }
}

template <class Hook> void World::ForEachRunning(int list, const char* name, Hook hook) {
    std::vector<Component*>& members = hookLists_[list];
    const unsigned char bit = kHookBits[list];
    // Cursor and end are members of the world, not locals, so that Rejoin can shift them when it
    // inserts into the list during the pass.
    std::size_t& i = hookCursor_[list];
    std::size_t& end = hookEnd_[list];
    // Components added meanwhile are skipped: they have not started yet.
    end = members.size();
    hookPassing_[list] = true;
    for (i = 0; i < end && i < members.size(); ++i) {
        Component* c = members[i];
        if (!c) continue;
        if (!c->enabledNotified_) {
            // Disabled members leave the list here, at their next turn, not at the moment they are
            // disabled. A dying one is left for Unlink to clear.
            if (!c->dying_) Park(*c, list);
            continue;
        }
        if (!c->started_) continue;
        // Cleared before the call and tested after it: if the bit is set again, this component
        // leaves the list for good.
        c->defaultHooksRun_ &= static_cast<unsigned char>(~bit);
        Timed(typeid(*c), [&] { CallHook(*c, name, [&] { hook(*c); }); });
        // A hook that tore the scene down may have moved the list under us.
        if (i >= members.size() || members[i] != c || !(c->defaultHooksRun_ & bit)) continue;
        // From here on RegisterComponent and Rejoin keep components of this type off this list;
        // those already on it drop out at their own turn.
        defaultHooksByType_[std::type_index(typeid(*c))] |= bit;
        members[i] = nullptr;
        c->hookIndex_[list] = static_cast<std::size_t>(-1);
        needsCompact_ = true;
    }
    hookPassing_[list] = false;
}

void World::Park(Component& c, int list) {
    // Set to null rather than erased, because the pass that called this is still walking the list.
    // parkedHooks_ notes which lists Rejoin has to restore.
    hookLists_[list][c.hookIndex_[list]] = nullptr;
    c.hookIndex_[list] = static_cast<std::size_t>(-1);
    c.parkedHooks_ |= kHookBits[list];
    needsCompact_ = true;
}

// Back at its place in registration order (worldIndex_ rises along every
// list; the gaps left this frame are skipped by the search).
void World::Rejoin(Component& c) {
    // While this component was parked, another of its type may have shown a hook to be a default
    // one; that list is not rejoined.
    const auto known = defaultHooksByType_.find(std::type_index(typeid(c)));
    const unsigned char defaults = known == defaultHooksByType_.end() ? 0 : known->second;
    for (int list = 0; list < kHookLists; ++list) {
        if (!(c.parkedHooks_ & kHookBits[list]) || (defaults & kHookBits[list])) continue;
        std::vector<Component*>& members = hookLists_[list];
        std::size_t lo = 0, hi = members.size();
        // Finds the first place behind the members with a smaller worldIndex_. The probe steps
        // from mid over gaps to a live member; if there is none before hi, the upper half is
        // dropped. For members 2, gap, 9 and a worldIndex_ of 5, the probe lands on 9 and hi
        // becomes 1, then 2 is smaller and lo becomes 1, so the component goes in right after 2.
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2, probe = mid;
            while (probe < hi && !members[probe]) ++probe;
            if (probe == hi)
                hi = mid;
            else if (members[probe]->worldIndex_ < c.worldIndex_)
                lo = probe + 1;
            else
                hi = mid;
        }
        members.insert(members.begin() + static_cast<std::ptrdiff_t>(lo), &c);
        // Members behind the insertion have moved up by one, and Park and Unlink find their slots
        // through hookIndex_.
        for (std::size_t k = lo; k < members.size(); ++k)
            if (members[k]) members[k]->hookIndex_[list] = k;
        // A pass under way keeps its place, and calls the rejoined one if it is still ahead.
        if (hookPassing_[list]) {
            // With the cursor at 4, inserting at 2 moves the current member to 5 and the cursor
            // follows, so it is not called twice. Inserting at 6 leaves the cursor alone, and the
            // pass still gets there.
            if (lo <= hookCursor_[list]) ++hookCursor_[list];
            ++hookEnd_[list];
        }
    }
    c.parkedHooks_ = 0;
}

void World::RunStarts() {
    if (!startsDue_) return;
    startsDue_ = false; // a Start that enables or adds a component asks for the next frame's pass
    std::vector<Component*> batch;
    // Swapped out because a Start that adds components appends to pendingStart_ during the loop.
    batch.swap(pendingStart_);
    std::vector<Component*> waiting;
    for (Component* c : batch) {
        if (c->dying_) continue;
        if (!c->enabledNotified_) {
            // A disabled component is kept for a later pass, so its Start comes once it is
            // enabled.
            waiting.push_back(c);
        } else if (!c->started_) {
            c->started_ = true;
            Timed(typeid(*c), [c] { CallHook(*c, "Start", [c] { c->Start(); }); });
        }
    }
    // Keep registration order: the waiting ones came before those added by Start.
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(waiting);
}

void World::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return;
    // Game time is paid out in whole steps and the rest carries over: a 0.05 s frame with 0.02 s
    // steps runs two and keeps 0.01.
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    // The slack of a millionth of a step lets a sum that rounding left just short count as a full
    // step. The subtraction can then go slightly below 0, which the last line of the function
    // resets.
    while (time_.fixedAccumulator + step * 1e-6 >= step && steps < time_.maxFixedStepsPerFrame) {
        time_.fixedAccumulator -= step;
        ++steps;
        ++time_.fixedStepCount;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        ForEachRunning(kFixedUpdateList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([step](EngineSystem& s) { s.FixedStep(static_cast<float>(step)); });
        Timed(typeid(World), [this] { routines_.ResumeFixedStep(time_.fixedStepCount); });
        time_.inFixedStep = false;
    }
    // A long frame does not leave a debt that would stall the next ones.
    if (time_.fixedAccumulator >= step) time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, step);
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;
}

void World::AddObject(std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    // Templates stay out of objects_ and are not announced to the systems, so passes over scene
    // objects do not meet them.
    if (o.template_) {
        templates_.push_back(std::move(object));
        return;
    }
    o.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    for (auto& s : systems_) s->OnObjectCreated(o);
}

void World::RegisterComponent(Component& c) {
    static_assert(kHookBits[kFixedUpdateList] == Component::kFixedUpdateHook &&
                  kHookBits[kUpdateList] == Component::kUpdateHook &&
                  kHookBits[kLateUpdateList] == Component::kLateUpdateHook && kHookLists == Component::kFrameHookCount);
    // Rises with each registration, and Compact keeps the order; the search in Rejoin depends on
    // that.
    c.worldIndex_ = components_.size();
    c.parkedHooks_ = 0;
    components_.push_back(&c);
    pendingStart_.push_back(&c);
    startsDue_ = true;
    const auto known = defaultHooksByType_.find(std::type_index(typeid(c)));
    const unsigned char defaults = known == defaultHooksByType_.end() ? 0 : known->second;
    for (int list = 0; list < kHookLists; ++list) {
        if (defaults & kHookBits[list]) continue;
        c.hookIndex_[list] = hookLists_[list].size();
        hookLists_[list].push_back(&c);
    }
}

void World::NotifyComponentAdded(Component& c) {
    for (auto& s : systems_) s->OnComponentAdded(c);
}

void World::RunCreationHooks(Component& c) { c.Activate(); }

World::Batch::Batch(World& world) : world_(world) { ++world_.batchDepth_; }

World::Batch::~Batch() {
    // With nested batches, the hooks wait for the outermost one to end.
    if (--world_.batchDepth_ > 0) return;
    std::vector<Component*> created;
    // Swapped out first, since a creation hook may open a batch of its own that fills
    // batchPending_ again.
    created.swap(world_.batchPending_);
    for (Component* c : created) c->creationPending_ = false;
    for (Component* c : created)
        if (!c->dying_) world_.RunCreationHooks(*c);
}

void World::RequestDestroy(Object& object, float delaySeconds) {
    if (dynamic_cast<Transform*>(&object)) {
        Log::Error("[Object] - Destroying the Transform component is not permitted; destroy its GameObject instead");
        return;
    }
    const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    // Keeps the life token rather than a pointer, so an object that is gone before its time is
    // simply skipped. The delay counts game time and stands still at a timeScale of 0.
    pendingDestroy_.push_back({object.lifeToken(), time_.time + delay});
}

// Stops after 64 rounds, so hooks that keep requesting destruction cannot hang the frame; what
// remains waits for the next one.
void World::ProcessDestroys() {
    // OnDestroy may destroy more objects; those go in the same frame.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        std::vector<Object*> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : pendingDestroy_) {
            Object* o = p.target->object;
            if (!o) continue;
            if (p.dueTime <= time_.time + 1e-9)
                due.push_back(o);
            else
                later.push_back(std::move(p));
        }
        // Put back before DestroyNow, whose hooks may append requests that the next round has to
        // see.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        DestroyNow(due);
    }
    Compact();
}

namespace {

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    // Parents come before their children, and the destroy hooks follow that order.
    out.push_back(&o);
    for (Transform* child : o.transform().children()) CollectSubtree(child->gameObject(), out);
}

} // namespace

void World::DestroyNow(std::vector<Object*> targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> loose;
    CollectDying(targets, objects, loose);
    if (objects.empty() && loose.empty()) return;
    std::vector<Component*> dying;
    for (GameObject* o : objects)
        for (auto& c : o->components_) dying.push_back(c.get());
    dying.insert(dying.end(), loose.begin(), loose.end());
    // The whole group is marked before the first hook runs, so a nested DestroyNow from a hook
    // does not collect its members again. Unlink frees them after the last hook, which lets hooks
    // still reach one another's objects.
    for (Component* c : dying) c->dying_ = true;
    RunDestroyHooks(objects, dying);
    Unlink(objects, loose, dying);
    needsCompact_ = true;
}

// Marks the targets' trees as dying; loose components are those destroyed
// without their object.
void World::CollectDying(const std::vector<Object*>& targets, std::vector<GameObject*>& objects,
                         std::vector<Component*>& loose) {
    for (Object* t : targets) {
        if (auto* go = dynamic_cast<GameObject*>(t)) {
            std::vector<GameObject*> tree;
            if (!go->dying_) CollectSubtree(*go, tree);
            for (GameObject* o : tree)
                if (!o->dying_) {
                    o->dying_ = true;
                    objects.push_back(o);
                }
        } else if (auto* c = dynamic_cast<Component*>(t)) {
            if (!c->dying_) loose.push_back(c);
        }
    }
    // A component destroyed together with its object goes with the object.
    std::erase_if(loose, [](Component* c) { return c->owner_->dying_; });
    // A component requested twice would otherwise have its hooks run twice; sorting brings the
    // duplicates together for unique.
    std::sort(loose.begin(), loose.end());
    loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
}

void World::RunDestroyHooks(const std::vector<GameObject*>& objects, const std::vector<Component*>& dying) {
    // A pass of its own, so the OnDisable calls for the group come before its first OnDestroy.
    for (Component* c : dying) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        routines_.StopAll(c);
    }
    for (Component* c : dying) {
        if (c->awoken_) CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
        routines_.StopAll(c); // OnDestroy may have started one
        for (auto& s : systems_) s->OnComponentDestroyed(*c);
    }
    for (GameObject* o : objects)
        for (auto& s : systems_) s->OnObjectDestroyed(*o);
}

// Drops every link to the dying, then frees them; their life tokens clear as they go.
void World::Unlink(const std::vector<GameObject*>& objects, const std::vector<Component*>& loose,
                   const std::vector<Component*>& dying) {
    auto isDying = [](Component* c) { return c->dying_; };
    // These lists hold raw pointers, which would dangle once the components are freed.
    std::erase_if(pendingStart_, isDying);
    std::erase_if(batchPending_, isDying);
    for (Component* c : dying) {
        if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c)
            components_[c->worldIndex_] = nullptr;
        for (int list = 0; list < kHookLists; ++list) {
            std::vector<Component*>& members = hookLists_[list];
            // For a list the component has left, hookIndex_ is the largest size_t and fails the
            // bounds test. The second test makes sure the slot is really its own.
            if (c->hookIndex_[list] < members.size() && members[c->hookIndex_[list]] == c)
                members[c->hookIndex_[list]] = nullptr;
        }
    }
    for (Component* c : loose)
        std::erase_if(c->owner_->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    for (GameObject* o : objects) {
        Transform& t = o->transform();
        // Only a surviving parent needs its list corrected; links within the dying group go with
        // it.
        if (t.parent_ && !t.parent_->gameObject().dying_) std::erase(t.parent_->children_, &t);
        // Children made by the hooks above were not collected: they become roots.
        for (Transform* child : t.children_)
            if (!child->gameObject().dying_) {
                child->parent_ = nullptr;
                child->Touch();
            }
    }
    // A separate loop, because the one above still reads parents and children that belong to the
    // same group.
    for (GameObject* o : objects) {
        if (o->template_)
            std::erase_if(templates_, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        else
            objects_[o->worldIndex_].reset();
    }
}

void World::Compact() {
    if (!needsCompact_) return;
    // Erasing keeps the order, and the stored indices are renewed with it: in A, gap, B the index
    // of B goes from 2 to 1. Without that, later removals would miss their slots.
    needsCompact_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    for (int list = 0; list < kHookLists; ++list) {
        std::vector<Component*>& members = hookLists_[list];
        std::erase(members, nullptr);
        for (std::size_t i = 0; i < members.size(); ++i) members[i]->hookIndex_[list] = i;
    }
}

void World::RegisterScene(int buildIndex, std::function<void()> builder) { scenes_[buildIndex] = std::move(builder); }

void World::LoadPendingScene() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    // Cleared before loading, so a scene requested by the builder itself is kept for a later
    // frame.
    pendingScene_.reset();
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("[SceneManager] - Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    World* saved = current_;
    current_ = this;
    if (!bootstrapped_) {
        // Set before the callbacks, so a load started from one of them does not invoke them again.
        bootstrapped_ = true;
        Application::beforeFirstSceneLoad().Invoke();
    }
    // Lists roots only, and persistence is tested on the root: a persistent object below an
    // ordinary root is destroyed with it.
    std::vector<Object*> doomed;
    for (auto& o : objects_)
        if (o && !o->dying_ && !o->persistent_ && !o->transform().parent()) doomed.push_back(o.get());
    tearingDown_ = true;
    DestroyNow(doomed);
    tearingDown_ = false;
    Compact();
    // Set before the builder runs, so the builder and the creation hooks already read the new
    // index.
    activeScene_ = buildIndex;
    {
        // Unless an outer batch is open, the creation hooks run when this scope closes, ahead of
        // the sceneLoaded_ callbacks.
        Batch batch(*this);
        it->second();
    }
    sceneLoaded_.Invoke(buildIndex);
    current_ = saved;
}

std::size_t World::objectCount() const {
    // Destroyed objects leave null slots until Compact runs, so the size of the vector could be
    // too high.
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

} // namespace Engine
