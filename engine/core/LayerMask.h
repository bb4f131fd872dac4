#pragma once
// The names of the 32 object layers. The first ones are fixed by the engine
// (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI");
// the game names the rest before it builds scenes, and every client of a
// room names them the same way, since layers travel as numbers.
#include <array>
#include <initializer_list>
#include <string>

namespace Engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer; refused (logged) outside 8..31, for an empty name, or for
    // a name another layer already has.
    static bool SetLayerName(int layer, const std::string& name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);

private:
    static std::array<std::string, kLayerCount>& Names();
};

} // namespace Engine
