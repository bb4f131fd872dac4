/*
 * Keeps one table of layer names that lookups, renames and masks share. Slots 3, 6 and 7 start
 * empty and stay so, since SetLayerName refuses numbers below 8.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"

namespace Engine {

std::array<std::string, LayerMask::kLayerCount>& LayerMask::Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> fixed{};
        fixed[0] = "Default";
        fixed[1] = "TransparentFX";
        fixed[2] = "Ignore Raycast";
        fixed[4] = "Water";
        fixed[5] = "UI";
        return fixed;
    }();
    return names;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 8 || layer >= kLayerCount || name.empty()) {
        Log::Error("[LayerMask] - layer " + std::to_string(layer) + " cannot be named '" + name +
                   "': only layers 8..31 take names, and a name is needed");
        return false;
    }
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed; a new name replaces its old one.
    if (existing != -1 && existing != layer) {
        Log::Error("[LayerMask] - the name '" + name + "' already belongs to layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = name;
    return true;
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

} // namespace Engine
