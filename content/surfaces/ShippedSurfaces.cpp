/*
 * Expands a compact table of surfaces into the database the game looks them up in. Build() fills
 * one entry with its textures, sound sets and effect paths; Make() does so for the default and
 * then for each row in order. The entries hold effects only as path strings, and RegisterEffects()
 * registers templates under the same names. The database is built once, but the effects are
 * registered on every request.
 */
#include "content/surfaces/ShippedSurfaces.h"

#include "content/sounds/SynthSounds.h"
#include "content/surfaces/SurfaceEffects.h"

namespace Emberwild::Content {
namespace {

// The clips of each sound type are numbered 1 to 3.
constexpr int kClipsPerKind = 3;

// The tables below fill this by position: name, textures, voice (brightness, resonance, ring),
// dust colour, penetrable. Reordering fields means reordering every row.
struct SurfaceLook {
    const char* name;
    std::vector<std::string> textures;
    Sounds::SurfaceVoice voice;
    Engine::Color dust;
    bool penetrable;
};

// The surface's name must be set before this runs, because it becomes part of the clip names and
// clips are cached by name. Without it, all surfaces would ask for the same names and share the
// first one's sounds.
void FillSounds(SurfaceData& surface, const Sounds::SurfaceVoice& voice) {
    const auto clips = [&](SoundType type) {
        return Sounds::SurfaceClips(surface.m_Name, std::string(SoundTypeName(type)), kClipsPerKind, voice);
    };
    // Relies on the sound types being numbered from 0 without holes.
    for (int t = 0; t < kSoundTypeCount; ++t)
        surface.Sounds(static_cast<SoundType>(t))->m_Sounds = clips(static_cast<SoundType>(t));
}

SurfaceData Build(const SurfaceLook& look) {
    SurfaceData surface;
    surface.m_Name = look.name;
    surface.m_Textures = look.textures;
    surface.m_IsPenetrable = look.penetrable;
    FillSounds(surface, look.voice);
    surface.m_BulletDecals = {kBulletDecal};
    surface.m_BulletImpactFX = {BurstPath(look.name, "Impact")};
    surface.m_HitFX = {BurstPath(look.name, "Hit")};
    surface.m_ChopFX = {BurstPath(look.name, "Chop")};
    return surface;
}

// Kept out of the table so that it takes up no index there. It lists no textures.
const SurfaceLook kDefault{"Default", {}, {0.5f, 0.0f, 0.08f}, {0.5f, 0.5f, 0.5f}, false};
// Append only: the position is the index other clients receive.
const SurfaceLook kSurfaces[] = {
    {"Grass", {kGrassTexture}, {0.25f, 0.0f, 0.06f}, {0.30f, 0.46f, 0.20f}, true},
    {"Dirt", {kDirtTexture}, {0.15f, 0.0f, 0.07f}, {0.42f, 0.33f, 0.22f}, true},
    {"Stone", {kRockTexture, kStoneTexture}, {0.8f, 900.0f, 0.05f}, {0.55f, 0.55f, 0.52f}, false},
    {"Sand", {kSandTexture}, {0.6f, 0.0f, 0.05f}, {0.78f, 0.72f, 0.52f}, true},
    {"Wood", {kWoodTexture}, {0.35f, 220.0f, 0.12f}, {0.45f, 0.30f, 0.16f}, false},
    {"Flesh", {kFleshTexture}, {0.1f, 90.0f, 0.09f}, {0.55f, 0.05f, 0.05f}, true},
    {"Metal", {kMetalTexture}, {0.9f, 1800.0f, 0.3f}, {0.85f, 0.80f, 0.55f}, false},
};

std::shared_ptr<const SurfaceDatabase> Make() {
    auto database = std::make_shared<SurfaceDatabase>();
    database->m_DefaultSurface = Build(kDefault);
    // Rows are appended in table order, so a row's position becomes its index in the database:
    // Grass 0, Dirt 1.
    for (const SurfaceLook& look : kSurfaces) database->m_Surfaces.push_back(Build(look));
    return database;
}

// Templates belong to the world, so each world that uses the database gets its own.
void RegisterEffects() {
    RegisterBulletDecal();
    RegisterBurst(kDefault.name, kDefault.dust);
    for (const SurfaceLook& look : kSurfaces) RegisterBurst(look.name, look.dust);
}

} // namespace

std::shared_ptr<const SurfaceDatabase> ShippedSurfaceDatabase() {
    static const std::shared_ptr<const SurfaceDatabase> database = Make();
    // Outside the static on purpose: a new world starts without these templates, though the
    // database already exists. In a world that has them, the register functions find the paths
    // taken and do nothing.
    RegisterEffects();
    return database;
}

} // namespace Emberwild::Content
