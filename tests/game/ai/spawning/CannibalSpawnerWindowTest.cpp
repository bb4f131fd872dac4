// The testing spawner in a window: its panel over the scene and the
// cannibals it made, drawn by the real renderer under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/creatures/CreatureTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/ai/spawning/CannibalSpawner.h"
#include "render/GameWindow.h"
#include "render/Screenshot.h"
#include "tests/render/LeakTracking.h"
#include "tests/render/VirtualDisplay.h"

namespace {

using namespace Engine;

// The pixel positions in the test depend on this size: (40, 60) lies inside the panel, and the
// chest position is turned into an image row with kHeight.
constexpr int kWidth = 480, kHeight = 320;

class SpawnerWindow : public ::testing::Test {
protected:
    // The display has to exist before the window can open on it. A failed ASSERT here ends SetUp,
    // and GoogleTest then skips the test body.
    void SetUp() override {
        const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
        ASSERT_TRUE(why.empty()) << why;
        Render::GameWindowSettings settings;
        settings.window.width = kWidth;
        settings.window.height = kHeight;
        settings.window.vsync = false;
        std::string error;
        ASSERT_TRUE(Emberwild::Testing::WithoutLeakTracking([&] { return window.Open(loop.world(), settings, error); }))
            << error;
        Emberwild::Content::RegisterCreatureTemplates();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        // The floor is 1 high and centred at -0.5, so its top lies at height 0, level with the
        // spawn point.
        floor->transform().SetLocalScale({40, 1, 40});
        floor->AddComponent<BoxCollider>();
        floor->AddComponent<MeshFilter>(MeshFactory::Box());
        auto grass = std::make_shared<Material>();
        // Green is well above red here; the body check in the test tells cannibal from grass by
        // that.
        grass->color = {0.2f, 0.45f, 0.2f, 1};
        floor->AddComponent<MeshRenderer>(grass);
        // The bake comes after the floor has its collider, as it works on the scene as it stands
        // at that moment.
        navigation.BakeScene();
        GameObject* point = GameObject::Create("Point");
        point->SetTag(Emberwild::AI::CannibalSpawner::kSpawnPointTag);
        point->transform().SetPosition({0, 0, 6});
        GameObject* eye = GameObject::Create("Eye");
        // The eye is not turned, so it looks along +Z and has the point 6 ahead in the middle of
        // its view.
        eye->transform().SetPosition({0, 1.6f, 0});
        camera = eye->AddComponent<Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>()->type = Light::Type::Directional;
    }

    // The pixels are read once, after the last step, so image shows only the newest frame of the
    // latest call.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Emberwild::Testing::WithoutLeakTracking([&] {
                window.PollInput();
                loop.Step(1);
                return 0;
            });
        image = Render::Screenshot::Read(kWidth, kHeight);
    }
    // The sum of red, green and blue, from 0 for black to 765 for white; enough to tell that a
    // pixel changed, not which colour it has.
    int Brightness(int x, int yFromTop) const {
        const std::uint8_t* p = image.PixelFromTop(x, yFromTop);
        return p[0] + p[1] + p[2];
    }

    // Members are destroyed in reverse order, so the window, opened on this loop's world, goes
    // before the loop does. The systems are added as members and so are in place before SetUp
    // opens the window.
    HeadlessLoop loop;
    Render::GameWindow window;
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();
    NavigationSystem& navigation = loop.world().AddSystem<NavigationSystem>();
    ImGuiPanels& panels = loop.world().AddSystem<ImGuiPanels>(Vector2{kWidth, kHeight});
    Camera* camera = nullptr;
    Render::Image image;
};

TEST_F(SpawnerWindow, ThePanelDrawsOverTheSceneWhileShownAndItsCannibalStandsAtThePoint) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Emberwild::AI::CannibalSpawner>();
    spawner->m_Templates = {"Cannibal"};
    spawner->m_SpawnMode = Emberwild::AI::SpawnMode::AllDay;
    spawner->m_MaxCount = 1;
    spawner->m_EnableSpawning = true;
    Frames(3); // a new ImGui window stays hidden for its first frame
    ASSERT_EQ(spawner->AliveCannibals().size(), 1u);
    const std::string shots = std::filesystem::temp_directory_path() / "cannibal-spawner.png";
    // No check reads the PNG, which is there to be looked at; the checks use image.
    Render::Screenshot::SavePng(shots, kWidth, kHeight);
    // Taken while the panel is shown, to be compared with the same pixel once it is hidden.
    const int shown = Brightness(40, 60);
    const Vector3 chest =
        camera->WorldToScreenPoint(spawner->AliveCannibals()[0]->transform().position() + Vector3{0, 1.2f, 0});
    // Screen points count y from the bottom and the image from the top, so a y of 200 becomes row
    // 320 - 1 - 200 = 119.
    const std::uint8_t* body = image.PixelFromTop(static_cast<int>(chest.x), kHeight - 1 - static_cast<int>(chest.y));
    EXPECT_GT(body[0], body[1]) << "skin and cloth, not the grass behind";
    spawner->m_ShowGUI = false;
    Frames(2);
    EXPECT_NE(Brightness(40, 60), shown) << "the panel's place shows the scene once it is hidden";
}

} // namespace
