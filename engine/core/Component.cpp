/*
 * Drives a component's lifecycle hooks from its enabled flag and its object's active state, and
 * passes routines to the world's scheduler. enabledNotified_ records that OnEnable is being or has
 * been delivered, so an OnDisable is sent only in answer to one.
 */
#include "engine/core/Component.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::Activate() {
    if (creationPending_ || dying_ || !owner_ || owner_->isTemplate() || !owner_->activeInHierarchy()) return;
    if (!awoken_) {
        awoken_ = true;
        CallHook(*this, "Awake", [this] { Awake(); });
    }
    // Tested again because Awake may have disabled the component or deactivated its object, or a
    // nested call may already have delivered OnEnable. The flag is set before the hook, so
    // disabling from inside OnEnable still sends OnDisable.
    if (enabled_ && !enabledNotified_ && !dying_ && owner_->activeInHierarchy()) {
        enabledNotified_ = true;
        // Start does not run here; this only tells the world that one is due.
        if (!started_) owner_->world().startsDue_ = true;
        if (parkedHooks_) owner_->world().Rejoin(*this);
        CallHook(*this, "OnEnable", [this] { OnEnable(); });
    }
}

void Component::Deactivate() {
    if (enabledNotified_) {
        enabledNotified_ = false;
        CallHook(*this, "OnDisable", [this] { OnDisable(); });
    }
    // Outside the check above, since a component disabled earlier may still have routines running.
    if (owner_ && !owner_->isTemplate()) owner_->world().routines().StopAll(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) {
        Activate();
    } else if (enabledNotified_) {
        // Routines keep running: only deactivating the object stops them.
        enabledNotified_ = false;
        CallHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || owner_->isTemplate() || !owner_->activeInHierarchy() || dying_) {
        Log::Warning("[Component] - Routine couldn't be started because the game object '" +
                     (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    return owner_->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_ && handle) owner_->world().routines().Stop(this, handle);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->world().routines().StopAll(this);
}

} // namespace Engine
