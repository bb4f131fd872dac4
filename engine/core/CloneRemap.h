#pragma once
// While a template hierarchy is being copied, every Ref copied into the new
// components is noted here; afterwards the ones that pointed inside the
// template are redirected to the matching copies, so an instance never refers
// back into its template.
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

class RefBase;

class CloneRemap {
public:
    CloneRemap();
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    static CloneRemap* Active() { return active_; }

    void Map(const Object& original, const Object& copy);
    void Track(RefBase* ref, LifeToken* target) { tracked_[ref] = target; }
    void Untrack(RefBase* ref) { tracked_.erase(ref); }
    // Redirects the tracked references; call once every copy exists.
    void Apply();

private:
    static inline CloneRemap* active_ = nullptr;
    CloneRemap* previous_;
    std::unordered_map<LifeToken*, std::shared_ptr<LifeToken>> copies_;
    std::unordered_map<RefBase*, LifeToken*> tracked_;
};

} // namespace Engine
