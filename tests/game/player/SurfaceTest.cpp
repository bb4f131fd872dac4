// What a hit is made of, how it sounds, and the player's footsteps.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TerrainLayers.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/player/FootstepPlayer.h"
#include "game/player/SurfaceDatabase.h"
#include "game/player/SurfaceIdentity.h"

namespace Emberwild {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// The tests recognise a sound by the name it leaves in the audio play log, so a short generated
// tone will do as long as its name is its own.
Engine::AudioClipPtr Clip(const std::string& name) { return Engine::AudioClip::Tone(name, 200, 0.05f); }

// Surfaces end up at index 0 Grass, 1 Dirt and 2 Stone, and the index checks below rely on that
// order. Clip names begin with the surface's name, so a test can tell from the play log which
// surface was heard. The default surface is kept apart from the list and is reached by index -1.
std::shared_ptr<SurfaceDatabase> Database() {
    auto db = std::make_shared<SurfaceDatabase>();
    db->m_DefaultSurface.m_Name = "Default";
    db->m_DefaultSurface.m_FootstepSounds.m_Sounds = {Clip("Default Footstep 1")};
    for (const char* name : {"Grass", "Dirt", "Stone"}) {
        SurfaceData s;
        s.m_Name = name;
        // Has to match the texture names given to the terrain layers and to the boxes' materials,
        // since a surface is found by texture.
        s.m_Textures = {std::string("T/") + name};
        s.m_FootstepSounds.m_Sounds = {Clip(std::string(name) + " Footstep 1")};
        s.m_LandSounds.m_Sounds = {Clip(std::string(name) + " Land 1"), Clip(std::string(name) + " Land 2")};
        s.m_JumpSounds.m_Sounds = {Clip(std::string(name) + " Jump 1"), Clip(std::string(name) + " Jump 2")};
        db->m_Surfaces.push_back(s);
    }
    db->m_Surfaces[2].m_Textures.push_back("T/Dirt"); // listed twice: Dirt wins
    return db;
}

// The world's systems are held as references taken from the loop, so the loop has to be declared
// before them. Members are built in the order written, and the log comes first so that it already
// listens while the rest is built.
class SurfaceTest : public ::testing::Test {
protected:
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    // What was played is read back from playLog(), so no test has to listen to an output.
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    std::shared_ptr<SurfaceDatabase> db = Database();

    // A 10 x 10 terrain at the origin, 4 x 4 paint cells, layers Grass, Dirt, Stone.
    Engine::TerrainCollider* Terrain(std::vector<std::array<float, 3>> cellWeights) {
        auto data = std::make_shared<Engine::TerrainData>(5, Vector3{10, 1, 10});
        data->SetAlphamapLayout(4, 3);
        // Weights are given row by row, x running fastest: cell (x 3, z 1) reads entry 1 * 4 + 3 =
        // 7. The remainder repeats a shorter list, so a single entry paints the whole terrain. The
        // list must hold at least one entry, or the remainder would divide by zero.
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x)
                for (int l = 0; l < 3; ++l)
                    data->SetAlphamap(x, z, l,
                                      cellWeights[static_cast<std::size_t>(z * 4 + x) % cellWeights.size()][l]);
        GameObject* object = GameObject::Create("Terrain");
        object->AddComponent<Engine::Terrain>(data);
        auto* look = object->AddComponent<Engine::TerrainLayers>();
        // The position in this list is the layer number used for the weights above, so the first
        // weight belongs to grass, the second to dirt and the third to stone.
        look->layers = {{.texture = "T/Grass"}, {.texture = "T/Dirt"}, {.texture = "T/Stone"}};
        return object->AddComponent<Engine::TerrainCollider>();
    }
    // The texture sits on the renderer's material, not on the collider, so a lookup that starts
    // from the collider has to reach the renderer on the same object.
    GameObject* Box(const std::string& texture, Vector3 at = {}) {
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition(at);
        box->AddComponent<Engine::BoxCollider>();
        auto material = std::make_shared<Engine::Material>();
        material->texture = texture;
        box->AddComponent<Engine::MeshRenderer>(material);
        return box;
    }
};

// With equal weights of 0.5 the lower layer, grass, is kept, and with all weights zero the answer
// is still layer 0 rather than the default surface. The dirt texture is listed under both Dirt
// (index 1) and Stone (index 2), and the earlier entry is expected.
TEST_F(SurfaceTest, TheStrongestPaintedLayerNamesTheTerrainAndTiesKeepTheLowerLayer) {
    struct Case {
        const char* name;
        std::array<float, 3> weights;
        const char* surface;
    };
    const Case cases[] = {{"half grass, half dirt", {0.5f, 0.5f, 0}, "Grass"},
                          {"mostly stone", {0.2f, 0.1f, 0.7f}, "Stone"},
                          {"nothing painted", {0, 0, 0}, "Grass"},
                          {"dirt, listed in two surfaces", {0, 1, 0}, "Dirt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::TerrainCollider* terrain = Terrain({c.weights});
        // One weight set covers all sixteen cells, so the point chosen does not matter. The
        // collider is passed in directly, which keeps the terrains left over from earlier cases
        // out of the answer.
        EXPECT_EQ(db->GetSurfaceData(terrain, {3, 0, 3}, -1).Name(), c.surface);
    }
}

// Cells are 10 / 4 = 2.5 wide, so x = 10 works out as cell 4, one past the last index 3, and has
// to be pulled back. The point (50, 0, -5) clamps to x 3 and z 0, which is entry 3 and still
// grass.
TEST_F(SurfaceTest, TheTerrainsFarEdgeReadsTheLastPaintCell) {
    std::vector<std::array<float, 3>> cells(16, {1, 0, 0});
    cells[15] = {0, 0, 1}; // the far corner cell is stone
    Engine::TerrainCollider* terrain = Terrain(cells);
    EXPECT_EQ(db->GetSurfaceData(terrain, {10, 0, 10}, -1).Name(), "Stone");
    EXPECT_EQ(db->GetSurfaceData(terrain, {50, 0, -5}, -1).Name(), "Grass") << "outside: clamped into the grid";
}

// The marked box carries a stone material and a grass identity and must come out as 0, so the
// identity is asked before the material. An unknown texture gives index -1, which GetSurfaceData
// turns into the default surface instead of null.
TEST_F(SurfaceTest, ObjectsCountByTheirIdentityElseTheirMaterial) {
    GameObject* plain = Box("T/Stone");
    GameObject* marked = Box("T/Stone");
    marked->AddComponent<SurfaceIdentity>("T/Grass");
    GameObject* unknown = Box("T/Lava");
    GameObject* bare = Box("");
    EXPECT_EQ(db->GetSurfaceIndex(plain->GetComponent<Engine::Collider>(), {}, -1), 2);
    EXPECT_EQ(db->GetSurfaceIndex(marked->GetComponent<Engine::Collider>(), {}, -1), 0);
    EXPECT_EQ(db->GetSurfaceIndex(unknown->GetComponent<Engine::Collider>(), {}, -1), -1);
    EXPECT_EQ(db->GetSurfaceData(unknown->GetComponent<Engine::Collider>(), {}, -1).Name(), "Default");
    EXPECT_EQ(db->GetSurfaceIndex(bare->GetComponent<Engine::Collider>(), {}, -1), -1);
    EXPECT_EQ(db->SurfaceAt(-1), &db->m_DefaultSurface);
    // Three surfaces fill indices 0 to 2, so 3 is the first one past the end. Of the indices
    // outside the list checked here, only -1 has a meaning; the others give null.
    EXPECT_EQ(db->SurfaceAt(3), nullptr);
    EXPECT_EQ(db->SurfaceAt(-2), nullptr);
}

TEST_F(SurfaceTest, AMeshHitNamesItsMaterialOnlyForATriangleItHolds) {
    GameObject* ramp = GameObject::Create("Ramp");
    // A flat square at height 0, from -5 to 5 on both axes. Six indices make two triangles, so the
    // valid triangle numbers are 0 and 1. Both are wound so that the cross product of their edges
    // points up, towards the ray cast from above.
    ramp->AddComponent<Engine::MeshCollider>(std::vector<Vector3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                             std::vector<int>{0, 2, 1, 0, 3, 2});
    auto material = std::make_shared<Engine::Material>();
    material->texture = "T/Dirt";
    ramp->AddComponent<Engine::MeshRenderer>(material);
    // The next lookup casts a ray through the world instead of taking a collider, so the world is
    // stepped once first.
    loop.Step(1, 0.02);
    // From height 1 a ray of length 2 ends at -1 and crosses the square at 0. The point lies on
    // the diagonal shared by both triangles, which is harmless because they share one material.
    const SurfaceData* below = db->GetSurfaceData({1, 1, 1}, Vector3::Down(), 2.0f);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->Name(), "Dirt");
    const auto* collider = ramp->GetComponent<Engine::Collider>();
    EXPECT_EQ(SurfaceDatabase::GetMeshTexture(collider, 1), "T/Dirt");
    EXPECT_EQ(SurfaceDatabase::GetMeshTexture(collider, 2), "");
    EXPECT_EQ(SurfaceDatabase::GetMeshTexture(collider, -1), "");
    // x = 20 is far beyond the edge at 5. A miss gives null, unlike a hit on an unknown texture,
    // which gives the default surface, so callers of this overload have to check the pointer.
    EXPECT_EQ(db->GetSurfaceData({20, 1, 1}, Vector3::Down(), 2.0f), nullptr) << "no hit, no surface";
}

TEST_F(SurfaceTest, EffectsComeFromTheirTemplatesAndAMissingEntryWarnsWithTheSurfaceName) {
    // Effect lists hold template names, not objects, so the name must be registered before
    // CreateHitFX looks it up.
    Engine::Templates::Register("Test/Spark", [] { return GameObject::Create("Spark"); });
    SurfaceData surface;
    surface.m_Name = "Wood";
    EXPECT_EQ(surface.CreateHitFX({}, Engine::Quaternion::Identity()), nullptr);
    EXPECT_TRUE(log.entries().empty()) << "an empty list is no fault";
    surface.m_HitFX = {"Test/Spark"};
    GameObject* parent = GameObject::Create("Tree");
    GameObject* spark = surface.CreateHitFX({1, 2, 3}, Engine::Quaternion::Identity(), &parent->transform());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform().parent(), &parent->transform());
    EXPECT_EQ(spark->transform().position(), Vector3(1, 2, 3));
    // A list with an unusable entry is treated differently from an empty list: both give null, but
    // this one also warns and names the surface.
    surface.m_BulletDecals = {""};
    EXPECT_EQ(surface.CreateBulletDecal({}, Engine::Quaternion::Identity()), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[(Wood) SurfaceData] - A decal object was found null, please check the surface "
                             "database for missing decals."));
    surface.m_HitSounds.m_Sounds = {Clip("Wood Hit 1")};
    // The invalid type goes first, so the single log entry checked below can only come from the
    // valid call after it.
    surface.PlaySound(ItemSelectionMethod::Randomly, static_cast<SoundType>(9), 1.0f, Vector3{});
    surface.PlaySound(ItemSelectionMethod::Randomly, SoundType::Hit, 1.0f, Vector3{0, 1, 0});
    ASSERT_EQ(audio.playLog().size(), 1u) << "a type outside the eight plays nothing";
    EXPECT_EQ(audio.playLog()[0].clip, "Wood Hit 1");
}

// Adds a player standing on dirt. Its transform is never moved: the distance walked comes from the
// velocity set on the hub and the time stepped.
class FootstepTest : public SurfaceTest {
protected:
    GameObject* player = GameObject::Create("Player");
    PlayerEventHandler* hub = player->AddComponent<PlayerEventHandler>();
    FootstepPlayer* steps = nullptr;

    FootstepTest() {
        // Scaled to a height of 1 and centred at -0.5, the ground has its top at height 0, where
        // the player stands.
        Box("T/Dirt", {0, -0.5f, 0})->transform().SetLocalScale({40, 1, 40});
        GameController::Audio = GameObject::Create("Audio")->AddComponent<AudioUtils>();
        GameController::SurfaceDatabase = db;
        // Added once the ground and the globals are in place, and given its source and selection
        // method before the loop takes its first step.
        steps = player->AddComponent<FootstepPlayer>();
        steps->m_AudioSource = player->AddComponent<Engine::AudioSource>();
        steps->m_FootstepSelectionMethod = ItemSelectionMethod::InSequence;
        loop.Step(1, 1.0 / 60.0);
    }
    // The database pointer is global and would otherwise carry over into the next test.
    ~FootstepTest() override { GameController::SurfaceDatabase = nullptr; }

    // Gives the source of each logged clip whose name contains the text, in playing order, so the
    // size is the number of plays. "Footstep" matches the footsteps of any surface, "Dirt
    // Footstep" only those of dirt.
    std::vector<std::string> Played(const std::string& kind) const {
        std::vector<std::string> sources;
        for (const Engine::AudioPlayRecord& r : audio.playLog())
            if (r.clip.find(kind) != std::string::npos) sources.push_back(r.source);
        return sources;
    }
    // The velocity stays set after the call, so time stepped later keeps adding distance until
    // another Walk changes it.
    void Walk(float speed, double seconds) {
        hub->Velocity.Set({speed, 0, 0});
        loop.StepSeconds(seconds, 1.0 / 60.0);
    }
};

// At 1.7 m/s the first 0.95 s cover about 1.6 m, too little for a step, and 0.1 s more brings
// about 1.79 m and the first one. By 4.15 s some 7 m make four steps. Running then adds 4 m at 2 m
// a step, which is two more.
TEST_F(FootstepTest, WalkingStepsOnceTheDistancePassesTheStepLengthOnAlternatingFeet) {
    Walk(1.7f, 0.95);
    EXPECT_TRUE(Played("Footstep").empty());
    Walk(1.7f, 0.1);
    ASSERT_EQ(Played("Dirt Footstep").size(), 1u) << "a little more than a second per step";
    Walk(1.7f, 3.1);
    const auto feet = Played("Dirt Footstep");
    ASSERT_EQ(feet.size(), 4u);
    EXPECT_EQ(feet[0], "Right Foot Footstep");
    EXPECT_EQ(feet[1], "Left Foot Footstep");
    EXPECT_EQ(feet[2], "Right Foot Footstep");
    hub->Run.ForceStart();
    Walk(4.0f, 1.0); // 2 m per step running
    EXPECT_EQ(Played("Dirt Footstep").size(), 6u);
}

// The second walk would cover 50 m if it counted, so many steps would sound if the grounded check
// were missing.
TEST_F(FootstepTest, StandingOrFallingAddsNoDistance) {
    Walk(0.0f, 5.0);
    hub->IsGrounded.Set(false);
    Walk(10.0f, 5.0);
    EXPECT_TRUE(Played("Footstep").empty());
    EXPECT_EQ(steps->m_AccumulatedDistance, 0.0f);
}

// One metre is less than a step, so the distance is still pending when the landings arrive. The
// limit of 3.0 is itself a hard landing. No frame is stepped between a message and its checks, so
// the handlers must act at once.
TEST_F(FootstepTest, ASoftLandingKeepsTheStepDistanceAndAHardOneSoundsAndResetsIt) {
    Walk(1.0f, 1.0);
    const float walked = steps->m_AccumulatedDistance;
    hub->Land.Send(2.9f);
    EXPECT_TRUE(Played("Land").empty());
    EXPECT_EQ(steps->m_AccumulatedDistance, walked);
    hub->Land.Send(3.0f);
    EXPECT_EQ(Played("Dirt Land").size(), 1u);
    EXPECT_EQ(steps->m_AccumulatedDistance, 0.0f);
    hub->Jump.ForceStart();
    EXPECT_EQ(Played("Dirt Jump").size(), 1u);
}

TEST_F(FootstepTest, WithoutADatabaseOrWhenDisabledNothingPlays) {
    steps->SetEnabled(false);
    hub->Land.Send(10.0f);
    hub->Jump.ForceStart();
    // Ends the jump that was started while the player was disabled, so it is not still active once
    // the component is enabled again.
    hub->Jump.ForceStop();
    EXPECT_TRUE(audio.playLog().empty()) << "a disabled player ignores the hub's messages";
    steps->SetEnabled(true);
    GameController::SurfaceDatabase = nullptr;
    // Five metres hold at least two steps, and each one due warns instead of playing, hence the
    // count of two or more below.
    Walk(5.0f, 1.0);
    EXPECT_TRUE(audio.playLog().empty());
    EXPECT_GE(log.Count(Engine::LogLevel::Warning, "No surface database found! can't play any footsteps..."), 2);
}

} // namespace
} // namespace Emberwild
