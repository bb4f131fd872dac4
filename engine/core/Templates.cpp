/*
 * Keeps a table from path to builder, template object or both inside a system of the current
 * world, so each world has its own entries. Instantiate prefers the builder and otherwise copies
 * the template object. The table is created by the first call that needs it; with no world
 * running, calls log an error and return null or false, or do nothing.
 */
#include "engine/core/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

TemplateRegistry* Registry() {
    World* world = World::Current();
    if (!world) {
        Log::Error("[Templates] - no world is running");
        return nullptr;
    }
    if (auto* r = world->GetSystem<TemplateRegistry>()) return r;
    return &world->AddSystem<TemplateRegistry>();
}

} // namespace

void Templates::Register(std::string path, Builder builder) {
    // Replaces the builder alone, so a template object registered earlier at the same path stays;
    // the other overload does the reverse.
    if (auto* r = Registry()) r->entries[std::move(path)].builder = std::move(builder);
}

void Templates::Register(std::string path, GameObject& templateObject) {
    if (auto* r = Registry()) r->entries[std::move(path)].templateObject = &templateObject;
}

bool Templates::Has(std::string_view path) {
    auto* r = Registry();
    return r && r->entries.find(path) != r->entries.end();
}

GameObject* Templates::Find(std::string_view path) {
    auto* r = Registry();
    if (!r) return nullptr;
    auto it = r->entries.find(path);
    return it == r->entries.end() ? nullptr : it->second.templateObject.Get();
}

void Templates::Unregister(std::string_view path) {
    if (auto* r = Registry())
        if (auto it = r->entries.find(path); it != r->entries.end()) r->entries.erase(it);
}

GameObject* Templates::Instantiate(std::string_view path, Vector3 position, Quaternion rotation) {
    auto* r = Registry();
    if (!r) return nullptr;
    auto it = r->entries.find(path);
    if (it == r->entries.end()) {
        Log::Warning("[Templates] - nothing is registered at path '" + std::string(path) + "'");
        return nullptr;
    }
    const TemplateRegistry::Entry& entry = it->second;
    if (!entry.builder) {
        if (GameObject* t = entry.templateObject.Get()) return GameObject::Instantiate(*t, position, rotation);
        Log::Warning("[Templates] - the template at path '" + std::string(path) + "' was destroyed");
        return nullptr;
    }
    // Holds back creation hooks until this function returns, so they see the root at its final
    // pose. If an outer Batch is open, they wait for that one.
    World::Batch batch(*World::Current());
    GameObject* root = entry.builder();
    if (!root) {
        Log::Warning("[Templates] - the builder at path '" + std::string(path) + "' made nothing");
        return nullptr;
    }
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

} // namespace Engine
