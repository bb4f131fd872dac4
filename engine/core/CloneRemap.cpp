/*
 * Redirects references to their copies, and chains active remaps through previous_, so they must
 * be destroyed in reverse order of construction.
 */
#include "engine/core/CloneRemap.h"

#include "engine/core/Ref.h"

namespace Engine {

CloneRemap::CloneRemap() : previous_(active_) { active_ = this; }

CloneRemap::~CloneRemap() { active_ = previous_; }

void CloneRemap::Map(const Object& original, const Object& copy) {
    copies_[original.lifeToken().get()] = copy.lifeToken();
}

void CloneRemap::Apply() {
    // Assigning through RefBase would re-track; write the token directly.
    for (auto& [ref, target] : tracked_) {
        auto it = copies_.find(target);
        // A target without an entry lies outside the template and keeps its reference.
        if (it != copies_.end()) ref->life_ = it->second;
    }
    tracked_.clear();
}

} // namespace Engine
