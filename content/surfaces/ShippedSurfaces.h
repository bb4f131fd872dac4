#pragma once
// The game's surfaces, in the order every client shares (indexes travel in
// effect messages): -1 Default, then Grass 0, Dirt 1, Stone 2, Sand 3, Wood 4,
// Flesh 5, Metal 6. New surfaces are appended, never inserted.
//
// Texture ids: the forest's terrain layers "Terrain/Grass", "Terrain/Dirt",
// "Terrain/Rock" (stone) and "Terrain/Sand"; objects carry "Surface/Wood"
// (trees, ladders), "Surface/Stone" (rocks, the tower), "Surface/Flesh" (hit
// boxes) or "Surface/Metal". Clips are named "<surface> <SoundType> <n>".
#include <memory>

#include "game/player/SurfaceDatabase.h"

namespace Emberwild::Content {

enum class ShippedSurface { Default = -1, Grass = 0, Dirt, Stone, Sand, Wood, Flesh, Metal };

inline constexpr const char* kGrassTexture = "Terrain/Grass";
inline constexpr const char* kDirtTexture = "Terrain/Dirt";
inline constexpr const char* kRockTexture = "Terrain/Rock";
inline constexpr const char* kSandTexture = "Terrain/Sand";
inline constexpr const char* kWoodTexture = "Surface/Wood";
inline constexpr const char* kStoneTexture = "Surface/Stone";
inline constexpr const char* kFleshTexture = "Surface/Flesh";
inline constexpr const char* kMetalTexture = "Surface/Metal";

// Built once; registers the effect templates ("Effects/...") on first use.
std::shared_ptr<const SurfaceDatabase> ShippedSurfaceDatabase();

} // namespace Emberwild::Content
