// The world camera's blur and colour correction, drawn in a real window:
// a sharp red and green edge softens under the blur, colours go grey under
// a zero saturation, and the picture comes back sharp once both are off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraEffects.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/RenderSettings.h"
#include "render/GameWindow.h"
#include "render/Screenshot.h"
#include "tests/render/LeakTracking.h"
#include "tests/render/TestWindow.h"
#include "tests/render/VirtualDisplay.h"

using namespace Engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;

class CameraEffects : public ::testing::Test {
protected:
    HeadlessLoop loop;
    Render::GameWindow window;
    Camera* camera = nullptr;
    Render::Image image;

    void SetUp() override {
        const std::string why = Emberwild::Testing::OpenTestWindow(window, loop.world(), kWidth, kHeight);
        ASSERT_TRUE(why.empty()) << why;
        RenderSettings::Reset();
        camera = GameObject::Create("Eye")->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        // The left half red, the right half green, both unlit.
        Half(-1.0f, Color::Red());
        Half(1.0f, Color::Green());
    }
    void TearDown() override { RenderSettings::Reset(); }

    void Half(float side, Color color) {
        auto material = std::make_shared<Material>();
        material->color = color;
        material->unlit = true;
        GameObject* half = GameObject::Create("Half");
        half->transform().SetPosition({side * 5.0f, 0, 5});
        half->transform().SetLocalScale({10, 10, 0.1f});
        half->AddComponent<MeshFilter>(MeshFactory::Box());
        half->AddComponent<MeshRenderer>(material);
    }
    void Frame() {
        Emberwild::Testing::WithoutLeakTracking([&] {
            window.PollInput();
            loop.Step(1);
        });
        image = Render::Screenshot::Read(window.window().drawableWidth(), window.window().drawableHeight());
    }
    // Red minus green a few pixels left of the edge: 255 when sharp.
    int EdgeContrast() const {
        const std::uint8_t* p = image.PixelFromTop(kWidth / 2 - 3, kHeight / 2);
        return p[0] - p[1];
    }
};

TEST_F(CameraEffects, TheBlurSoftensTheViewAndTheCorrectionTakesItsColour) {
    DepthOfField* blur = camera->gameObject().AddComponent<DepthOfField>();
    blur->blurRadius = 40.0f; // 10 pixels of this 320-pixel view
    ColorCorrectionCurves* curves = camera->gameObject().AddComponent<ColorCorrectionCurves>();
    curves->saturation = 1.0f;
    Frame();
    const int blurred = EdgeContrast();
    EXPECT_LT(blurred, 200) << "green bleeds over the edge";
    EXPECT_GT(blurred, 0);
    const std::uint8_t* far = image.PixelFromTop(20, kHeight / 2);
    EXPECT_GT(far[0], 240) << "far from the edge the colour stays";

    curves->saturation = 0.0f;
    curves->brightness = 0.5f;
    Frame();
    far = image.PixelFromTop(20, kHeight / 2);
    EXPECT_NEAR(far[0], far[1], 2) << "grey";
    EXPECT_NEAR(far[0], 0.299f * 255.0f * 0.5f, 4) << "red's brightness, halved";

    blur->SetEnabled(false);
    curves->SetEnabled(false);
    Frame();
    EXPECT_GT(EdgeContrast(), 250) << "both off: sharp again";
}

} // namespace
