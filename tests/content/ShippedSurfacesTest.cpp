// The shipped surfaces: their indexes travel between clients, so they are pinned.
#include <gtest/gtest.h>

#include "content/surfaces/ShippedSurfaces.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Templates.h"

namespace Emberwild::Content {
namespace {

// Ties each enum value to its position in the surface list and each texture to a surface name.
// Reordering the list would make an index received from another client mean a different surface.
TEST(ShippedSurfaces, IndexesAreAppendOnlyAndEveryTextureFindsItsSurface) {
    Engine::HeadlessLoop loop;
    const auto db = ShippedSurfaceDatabase();
    const std::pair<const char*, ShippedSurface> pinned[] = {
        {"Grass", ShippedSurface::Grass}, {"Dirt", ShippedSurface::Dirt}, {"Stone", ShippedSurface::Stone},
        {"Sand", ShippedSurface::Sand},   {"Wood", ShippedSurface::Wood}, {"Flesh", ShippedSurface::Flesh},
        {"Metal", ShippedSurface::Metal}};
    // The list may be longer than the pinned part, so a surface can be added at the end without
    // touching this test.
    ASSERT_GE(db->m_Surfaces.size(), std::size(pinned));
    for (const auto& [name, index] : pinned) EXPECT_EQ(db->m_Surfaces[static_cast<std::size_t>(index)].Name(), name);
    EXPECT_EQ(db->m_DefaultSurface.Name(), "Default");

    // Several textures may share a surface: both the rock and the stone texture lead to "Stone".
    const std::pair<const char*, const char*> textures[] = {
        {kGrassTexture, "Grass"}, {kDirtTexture, "Dirt"},   {kRockTexture, "Stone"},  {kSandTexture, "Sand"},
        {kWoodTexture, "Wood"},   {kStoneTexture, "Stone"}, {kFleshTexture, "Flesh"}, {kMetalTexture, "Metal"}};
    for (const auto& [texture, surface] : textures) EXPECT_EQ(db->GetSurfaceData(texture).Name(), surface) << texture;
}

TEST(ShippedSurfaces, EverySurfaceSoundsAndShowsItsHitsInEveryWorld) {
    // The second pass builds everything again under a new loop. It fails if sounds or effect
    // templates were set up only for the first one and went away with it.
    for (int world = 0; world < 2; ++world) {
        Engine::HeadlessLoop loop;
        const auto db = ShippedSurfaceDatabase();
        // The default surface isn't part of the list, so it is added by hand to get the same
        // checks.
        std::vector<const SurfaceData*> all{&db->m_DefaultSurface};
        for (const SurfaceData& s : db->m_Surfaces) all.push_back(&s);
        for (const SurfaceData* surface : all) {
            SCOPED_TRACE(surface->Name());
            for (int t = 0; t < kSoundTypeCount; ++t) {
                const SoundPlayer* sounds = surface->Sounds(static_cast<SoundType>(t));
                ASSERT_FALSE(sounds->m_Sounds.empty());
                // Clip names are made of surface, sound type and a number counted from 1, so index
                // 0 ends in " 1" and index 1 below in "2".
                EXPECT_EQ(sounds->m_Sounds[0]->name(),
                          surface->Name() + " " + std::string(SoundTypeName(static_cast<SoundType>(t))) + " 1");
            }
            // The four lists hold template paths, and each path must be registered or the effect
            // couldn't be created from it.
            for (const auto* list :
                 {&surface->m_HitFX, &surface->m_ChopFX, &surface->m_BulletImpactFX, &surface->m_BulletDecals})
                for (const std::string& path : *list) EXPECT_TRUE(Engine::Templates::Has(path)) << path;
            EXPECT_NE(surface->CreateHitFX({}, Engine::Quaternion::Identity()), nullptr);
        }
        EXPECT_NE(db->GetSurfaceData(kDirtTexture).m_FootstepSounds.m_Sounds[1]->name().find("Dirt Footstep 2"),
                  std::string::npos);
    }
}

} // namespace
} // namespace Emberwild::Content
