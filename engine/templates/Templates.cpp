/*
 * Maps paths to template objects and clones them on request. The map sits in a system of the
 * current world rather than in a process-wide static, so the calls reach it through Registry, and
 * a template registered in one world is not looked up in another. Instantiate relies on Find and
 * clones its result at the given position and rotation.
 */
#include "engine/templates/Templates.h"

#include <map>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

class TemplateRegistry final : public EngineSystem {
public:
    std::map<std::string, Ref<GameObject>, std::less<>> byPath;
};

// Only Register passes true; lookups and removals get null rather than add an empty registry. The
// result is also null when no world is current.
TemplateRegistry* Registry(bool create) {
    World* world = World::Current();
    if (!world) return nullptr;
    auto* registry = world->GetSystem<TemplateRegistry>();
    if (!registry && create) registry = &world->AddSystem<TemplateRegistry>();
    return registry;
}

} // namespace

void Templates::Register(std::string path, GameObject* object) {
    TemplateRegistry* registry = Registry(true);
    if (!registry) {
        Log::Error("[Templates] - No world is running; the template '" + path + "' was not registered.");
        return;
    }
    // A path already in use is pointed at the new object.
    registry->byPath[std::move(path)] = Ref<GameObject>(object);
}

void Templates::Unregister(std::string_view path) {
    if (TemplateRegistry* registry = Registry(false)) {
        auto found = registry->byPath.find(path);
        if (found != registry->byPath.end()) registry->byPath.erase(found);
    }
}

GameObject* Templates::Find(std::string_view path) {
    TemplateRegistry* registry = Registry(false);
    if (!registry) return nullptr;
    auto found = registry->byPath.find(path);
    return found == registry->byPath.end() ? nullptr : found->second.Get();
}

GameObject* Templates::Instantiate(std::string_view path, Vector3 position, Quaternion rotation) {
    GameObject* original = Find(path);
    if (!original) {
        Log::Warning("[Templates] - No template is registered at '" + std::string(path) + "'.");
        return nullptr;
    }
    return GameObject::Instantiate(*original, position, rotation);
}

} // namespace Engine
