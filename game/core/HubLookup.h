#pragma once
// The cached hub lookup the behaviour bases share: the cached hub while it
// is alive, else the hub on the component's own object, else on its nearest
// ancestor that has one. Finding none is logged once per miss streak and
// yields an empty reference, so the caller stays inert instead of crashing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Emberwild {

template <class Hub>
Hub* LookUpHub(const Engine::Component& self, Engine::Ref<Hub>& cache, bool& missReported, const char* hubName) {
    if (cache) return cache.Get();
    Hub* hub = self.GetComponent<Hub>();
    if (!hub) hub = self.GetComponentInParent<Hub>(true);
    cache = hub;
    if (!hub && !missReported) {
        Engine::Log::Warning(std::string("[EntityBehaviour] - No ") + hubName + " found on '" +
                             self.gameObject().name() + "' or its parents; the component stays inert.");
    }
    missReported = hub == nullptr;
    return hub;
}

} // namespace Emberwild
