// Renders a small scene of known objects in a real window (Xvfb and Mesa's
// software renderer when there is no display) and checks the picture:
// colours where the camera maths says the objects are, the fog colour at
// the far plane, the sky's gradient, first-person objects over the world,
// particles, and the widget tree's images, fills and text where the event
// system hit-tests them.
#include <SDL.h>
#include <imgui.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/sprites/SpriteLibrary.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"
#include "engine/view/ReflectionProbe.h"
#include "engine/view/RenderSettings.h"
#include "engine/view/TerrainLayers.h"
#include "engine/view/Texture2D.h"
#include "render/GameWindow.h"
#include "render/Screenshot.h"
#include "tests/render/LeakTracking.h"
#include "tests/render/TestWindow.h"
#include "tests/render/VirtualDisplay.h"

using namespace Engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;
// A layer index, turned into a mask bit with 1u << 8 where cameras choose what they draw.
constexpr int kFirstPersonLayer = 8;
// No object in these scenes has this colour, so a pixel that matches it was coloured by the fog.
const Color kFog{0.8f, 0.2f, 0.8f, 1.0f};

struct Rgb {
    int r, g, b;
};

// Unlit by default, so a near object's pixel equals the material colour and can be compared
// directly. Pass false to make the result depend on lights and ambient.
MaterialPtr Flat(Color c, bool unlit = true) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->unlit = unlit;
    return m;
}

// Places the box by its centre: one at z = 5 with size 1 has its front face at z = 4.5. Layer 0 is
// in the world camera's mask, kFirstPersonLayer is not.
GameObject* Box(const char* name, Vector3 at, Vector3 size, MaterialPtr material, int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(size);
    o->AddComponent<MeshFilter>(MeshFactory::Box());
    o->AddComponent<MeshRenderer>(std::move(material));
    o->SetLayer(layer);
    return o;
}

// The parent is given at creation, so the layout's anchors refer to the parent's rectangle.
// Drawing components are added by the caller.
GameObject* Widget(const char* name, Transform& parent, RectLayout layout) {
    GameObject* o = GameObject::Create(name, &parent);
    o->AddComponent<RectTransform>()->layout = layout;
    return o;
}

// Each test gets a new fixture, and with it its own loop and window. A test builds a scene, calls
// Frame, then probes the picture that Frame stored. The window is declared after the loop, so it
// is destroyed before the loop whose world it was opened on.
class WindowTest : public ::testing::Test {
protected:
    HeadlessLoop loop;
    Render::GameWindow window;
    Camera* camera = nullptr;
    EventSystem* events = nullptr;
    // The picture of the latest Frame. The probes read it and not the live window, so a scene
    // change shows in them after another Frame.
    Render::Image image;

    void SetUp() override {
        const std::string why = Emberwild::Testing::OpenTestWindow(window, loop.world(), kWidth, kHeight);
        ASSERT_TRUE(why.empty()) << why;
        // The probes mix kWidth and kHeight with drawable pixels, so one window unit must be one
        // pixel here.
        ASSERT_EQ(window.window().drawableWidth(), kWidth);
        // These settings are static and outlive the fixture. They are reset before use and again
        // in TearDown, so one test's fog or ambient light does not reach the next.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogColor = kFog;
        // The boxes at depths 2 to 6 lie in front of the fog's start and keep their pure colours.
        // A wall at depth 90 lies past its end.
        RenderSettings::fogStartDistance = 10.0f;
        RenderSettings::fogEndDistance = 50.0f;
        // With no ambient light, a lit surface gets its colour from the lights alone, and black
        // means unlit.
        RenderSettings::ambientLight = Color::Black();
        RenderSettings::daySky = {{0.1f, 0.3f, 0.9f, 1}, {0.7f, 0.8f, 0.9f, 1}, {0.3f, 0.3f, 0.2f, 1}};
        GameObject* eye = GameObject::Create("Eye");
        camera = eye->AddComponent<Camera>();
        // Beyond the fog's end at 50, so there is room for geometry that is fully fogged but not
        // clipped.
        camera->farClipPlane = 100.0f;
        // Takes bit 8 out of the mask and leaves the other layers in. Objects on that layer then
        // need a camera of their own to appear.
        camera->cullingMask &= ~(1u << kFirstPersonLayer);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Runs one whole frame: input, one loop step, then the read-back. Polling comes first so that
    // events a test pushed beforehand are seen by the step of the same Frame.
    void Frame() {
        Emberwild::Testing::WithoutLeakTracking([&] {
            window.PollInput();
            loop.Step(1);
            return 0;
        });
        // The size is asked for anew each time, so a resized window gives an image of its new
        // size. The pixels are read with no buffer swap in between.
        image = Render::Screenshot::Read(window.window().drawableWidth(), window.window().drawableHeight());
        // For looking at what the checks saw: EMBERWILD_TEST_SHOTS=<folder>.
        if (const char* folder = std::getenv("EMBERWILD_TEST_SHOTS"))
            Render::Screenshot::SavePng(std::string(folder) + "/" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                                        image);
    }
    // The pixel where `world` is drawn by `camera`.
    Rgb At(Vector3 world) const {
        // Projects the point without asking whether it is hidden. If something nearer covers it,
        // the colour returned is that of the nearer object, which several tests rely on.
        const Vector3 s = camera->WorldToScreenPoint(world);
        return AtScreen(s.x, s.y);
    }
    // Screen pixels, origin bottom-left like the engine's.
    Rgb AtScreen(float x, float y) const {
        // Fractions are cut off and the result is clamped, so a point outside the picture reads
        // the nearest edge pixel. For example, y = 239.5 becomes 239, the top row of a 240-high
        // image.
        const int px = std::clamp(static_cast<int>(x), 0, image.width - 1),
                  py = std::clamp(static_cast<int>(y), 0, image.height - 1);
        // The image counts rows from the top, so y = 0 becomes row 239 and y = 239 becomes row 0.
        const std::uint8_t* p = image.PixelFromTop(px, image.height - 1 - py);
        return {p[0], p[1], p[2]};
    }
    // The wanted colour is scaled from 0..1 to 0..255, so 0.5 means 127.5. The tolerance is in
    // those 0..255 steps, and alpha is not compared.
    static void ExpectColor(Rgb got, Color want, int tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r * 255.0f, tolerance) << what;
        EXPECT_NEAR(got.g, want.g * 255.0f, tolerance) << what;
        EXPECT_NEAR(got.b, want.b * 255.0f, tolerance) << what;
    }
};

// The camera keeps its default place at the origin, looking along +Z, so world x and y map
// straight to right and up in the picture.
TEST_F(WindowTest, ObjectsFogAndSkyAreWhereTheCameraPutsThem) {
    Box("Red", {-2, 0, 5}, {1, 1, 1}, Flat(Color::Red()));
    Box("Green", {2, 0, 5}, {1, 1, 1}, Flat(Color::Green()));
    // Spans y from -100 to 0, so it fills the view below the horizon and leaves the sky above it
    // free for the check at the top row.
    Box("FarWall", {0, -50, 90}, {400, 100, 1}, Flat(Color::White()));
    // The one box here that takes light: white, so its pixel shows the colour of the light that
    // reaches it.
    GameObject* lit = Box("Lit", {0, -1.5f, 5}, {1, 1, 1}, Flat(Color::White(), false));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({0, 0, 0}); // shines along +Z, onto the faces that look at the camera
    Light* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = Color::Blue();
    Frame();

    ExpectColor(At({-2, 0, 5}), Color::Red(), 2, "red box on the left (+X is right)");
    ExpectColor(At({2, 0, 5}), Color::Green(), 2, "green box on the right");
    // On its way to this point the view ray passes x = 1.67, y = -1.67 at depth 5, clear of the
    // three near boxes.
    ExpectColor(At({30, -30, 90}), kFog, 2, "beyond the fog's end only the fog colour is left");
    // Half a unit towards the camera from the box's centre is the middle of its front face, which
    // the sun along +Z hits head on.
    ExpectColor(At(lit->transform().position() + Vector3(0, 0, -0.5f)), Color::Blue(), 3,
                "white lit by a blue sun, no ambient");
    // Half a pixel below the upper edge is the centre of the top row. The ray through it gives the
    // height in the sky from which the expected colour is computed.
    const Ray top = camera->ScreenPointToRay({kWidth * 0.5f, kHeight - 0.5f});
    ExpectColor(AtScreen(kWidth * 0.5f, kHeight - 0.5f), RenderSettings::SkyColor(top.direction.y), 3,
                "sky at the top row");

    light->SetEnabled(false);
    Frame();
    ExpectColor(At(lit->transform().position() + Vector3(0, 0, -0.5f)), Color::Black(), 2,
                "a switched-off light lights nothing");
}

// Two cameras share one viewpoint. The world camera draws the wall and the particle, then the
// overlay camera draws the tool on top.
TEST_F(WindowTest, FirstPersonObjectsDrawOverTheWorldAndParticlesShow) {
    Box("Wall", {0, 1.2f, 2}, {2, 1, 0.2f}, Flat(Color::Yellow()));
    // A child of the camera, so the overlay camera looks from the same place and one world point
    // falls on the same pixel for both.
    GameObject* hands = GameObject::Create("Hands", &camera->transform());
    Camera* overlay = hands->AddComponent<Camera>();
    overlay->depth = 1.0f;
    // Keeps the colours already drawn but clears the depth. With the old depth kept, the tool at
    // depth 4 would lose against the wall at depth 2.
    overlay->clearFlags = Camera::ClearFlags::DepthOnly;
    overlay->cullingMask = 1u << kFirstPersonLayer;
    // The line of sight to the tool crosses depth 2 at y = 1.0, inside the wall's span of 0.7 to
    // 1.7, so in a single camera the wall would hide it.
    Box("Tool", {0, 2.0f, 4}, {0.3f, 0.3f, 0.3f}, Flat({0, 1, 1}), kFirstPersonLayer);
    ParticleSystem* puff = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    puff->transform().SetPosition({-2, -1.5f, 5});
    // The system emits nothing by itself, so the one particle from Emit is the only one to count.
    // Zero speed and zero radius hold it at the emitter's position, and its lifetime outlasts the
    // test.
    puff->playOnAwake = false;
    puff->startSpeed = 0.0f;
    puff->shapeRadius = 0.0f;
    puff->startSize = 0.8f;
    puff->startLifetime = 100.0f;
    // Start and end are the same white, so the particle's age cannot change its colour.
    puff->startColor = puff->endColor = Color::White();
    puff->Emit(1);
    Frame();

    ExpectColor(At({0, 2.0f, 4}), {0, 1, 1}, 2, "the held tool behind the wall still shows");
    // At depth 2 the tool covers about 0.075 to each side of the middle, so x = 0.8 is wall that
    // the overlay leaves alone.
    ExpectColor(At({0.8f, 1.2f, 2}), Color::Yellow(), 2, "the wall around it is drawn");
    // The ray to the particle passes depth 2 at y = -0.6, below the wall's lower edge at 0.7, so
    // nothing stands in front of it.
    const Rgb particle = At({-2, -1.5f, 5});
    EXPECT_GT(particle.r, 240) << "a white billboard at the particle";
    EXPECT_GT(particle.g, 240);
    EXPECT_EQ(window.renderer().stats().particles, 1);
    EXPECT_EQ(window.renderer().stats().cameras, 2);
    EXPECT_EQ(At({0, 2.0f, 4}).g, 255);

    ExpectColor(At({0.8f, 1.2f, 2}), Color::Yellow(), 2, "unchanged");
    // The world camera must not draw the tool: switching the overlay off shows the wall.
    overlay->SetEnabled(false);
    // A new picture is needed, since the probes still hold the one drawn with the overlay on.
    Frame();
    ExpectColor(At({0, 2.0f, 4}), Color::Yellow(), 2, "first-person layer hidden from the world camera");
}

// Checks layout, drawing and hit-testing against the same rectangles, first at 320x240 and then
// after a resize. A widget drawn in one place and hit in another fails here.
TEST_F(WindowTest, WidgetsDrawWhereTheyAreHitAndTextShowsItsColours) {
    // A plain grey replaces the sky, so each pixel without a widget has a known colour that
    // differs from the black panel, the red bar and the text.
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform& root = canvasObject->transform();
    // Anchored to the top-left corner, so its place depends on the window height.
    GameObject* panel = Widget("Panel", root,
                               {.anchorMin = {0, 1},
                                .anchorMax = {0, 1},
                                .pivot = {0, 1},
                                .anchoredPosition = {10, -10},
                                .sizeDelta = {150, 40}});
    // With its offset of 10 from the top-left corner, the panel covers x 10 to 160 and y 190 to
    // 230 in the 240-high window.
    panel->AddComponent<Image>()->color = Color::Black();
    // Anchored to all four corners of the panel with no size of its own to add, so the label fills
    // the panel exactly.
    GameObject* label = Widget("Label", panel->transform(),
                               {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}});
    Text* text = label->AddComponent<Text>();
    text->text = "EMBER <color=#00FF00>GO</color>";
    text->fontSize = 28.0f;
    text->alignment = TextAnchor::MiddleLeft;
    // The label lies over the whole panel. If it took part in hit-testing, the raycast below could
    // report Label instead of Panel.
    text->raycastTarget = false;
    GameObject* bar = Widget("Bar", root,
                             {.anchorMin = {1, 0},
                              .anchorMax = {1, 0},
                              .pivot = {1, 0},
                              .anchoredPosition = {-10, 10},
                              .sizeDelta = {100, 20}});
    Image* fill = bar->AddComponent<Image>();
    fill->color = Color::Red();
    fill->type = Image::Type::Filled;
    // The bar covers x 210 to 310, so half full means red from 210 to 260. The probes at x = 220
    // and x = 300 lie well inside each half.
    fill->SetFillAmount(0.5f);
    Frame();

    const Rect box = panel->GetComponent<RectTransform>()->rect();
    EXPECT_EQ(box.yMax(), static_cast<float>(kHeight) - 10.0f) << "the canvas takes the window's size";
    // Sorts the panel's pixels into three classes with gaps between their limits. Blended pixels
    // at glyph edges fit none of them and are not counted.
    int white = 0, green = 0, black = 0;
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            const Rgb p = AtScreen(static_cast<float>(x), static_cast<float>(y));
            if (p.r > 200 && p.g > 200 && p.b > 200)
                ++white;
            else if (p.g > 180 && p.r < 80 && p.b < 80)
                ++green;
            else if (p.r < 20 && p.g < 20 && p.b < 20)
                ++black;
        }
    EXPECT_GT(white, 80) << "the white glyphs of EMBER";
    EXPECT_GT(green, 30) << "the green glyphs of GO";
    EXPECT_GT(black, white + green) << "text covers only part of its box";
    // Hit-testing agrees with the drawing: the black panel is what the pointer finds there.
    const Vector2 inside{box.xMin() + 2, box.yMax() - 2};
    ExpectColor(AtScreen(inside.x, inside.y), Color::Black(), 1, "panel corner");
    ASSERT_NE(events->Raycast(inside), nullptr);
    EXPECT_EQ(events->Raycast(inside)->name(), "Panel");
    // Five pixels right of the panel there is only background, so the raycast must come back with
    // null and not with the canvas.
    EXPECT_EQ(events->Raycast({box.xMax() + 5, box.yMax() - 2}), nullptr);

    const Rect barRect = bar->GetComponent<RectTransform>()->rect();
    ExpectColor(AtScreen(barRect.xMin() + 10, barRect.center().y), Color::Red(), 1, "filled half");
    ExpectColor(AtScreen(barRect.xMax() - 10, barRect.center().y), {0.5f, 0.5f, 0.5f}, 1,
                "empty half shows what is behind");

    // A phone held upright: the layout follows the new size, and so does the hit-test.
    SDL_SetWindowSize(window.window().handle(), 200, 360);
    // Polls the new size. The picture of this frame is not checked, because the swap below has yet
    // to happen.
    Frame();
    window.window().SwapBuffers(); // the GL surface takes its new size at the swap, as in the game loop
    Frame();
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 360);
    const Rect tall = panel->GetComponent<RectTransform>()->rect();
    // The window is 360 high now, and the panel keeps its 10 pixels from the top.
    EXPECT_EQ(tall.yMax(), 350.0f);
    const Vector2 corner{tall.xMin() + 2, tall.yMax() - 2};
    ExpectColor(AtScreen(corner.x, corner.y), Color::Black(), 1, "panel corner after the resize");
    // This probe is at y = 305, a row that the old 240-high surface did not have.
    ExpectColor(AtScreen(corner.x, tall.yMin() - 5), {0.5f, 0.5f, 0.5f}, 1, "the scene fills the whole new surface");
    ASSERT_NE(events->Raycast(corner), nullptr);
    EXPECT_EQ(events->Raycast(corner)->name(), "Panel");
    // The bar keeps its width of 100 and now covers x 90 to 190, so the probe at x = 100 is in its
    // red half.
    const Rect movedBar = bar->GetComponent<RectTransform>()->rect();
    EXPECT_EQ(movedBar.xMax(), 190.0f) << "anchored to the right edge";
    ExpectColor(AtScreen(movedBar.xMin() + 10, movedBar.center().y), Color::Red(), 1, "bar follows the right edge");
    EXPECT_EQ(camera->aspect(), 200.0f / 360.0f);
}

// A player named in Cyrillic, Greek or Latin Extended shows the name, not a row of question marks.
TEST_F(WindowTest, NamesBeyondLatin1DrawTheirOwnLetters) {
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    const char* lines[] = {"Жора Ёлкин", "????? ?????", "Ωμέγα Łódź Nguyễn"};
    std::vector<RectTransform*> labels;
    // Rows are 50 apart and 44 high, so the boxes do not overlap. In the 240-high window their
    // tops are at 230, 180 and 130.
    for (int i = 0; i < 3; ++i) {
        GameObject* label = Widget("Name", canvasObject->transform(),
                                   {.anchorMin = {0, 1},
                                    .anchorMax = {0, 1},
                                    .pivot = {0, 1},
                                    .anchoredPosition = {10, -10.0f - 50.0f * static_cast<float>(i)},
                                    .sizeDelta = {300, 44}});
        Text* text = label->AddComponent<Text>();
        text->text = lines[i];
        text->fontSize = 30.0f;
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        labels.push_back(label->GetComponent<RectTransform>());
    }
    Frame();
    // Labels were stored in the order of the lines, so 0 is the Cyrillic name and 1 the question
    // marks.
    const Rect boxes[2] = {labels[0]->rect(), labels[1]->rect()};
    // Pixel by pixel, the Cyrillic line against the question marks of the same length.
    int inked = 0, differ = 0;
    // Both boxes have the same size and are read at the same offset, so two lines that drew the
    // same glyphs would give no differences.
    for (int y = 0; y < static_cast<int>(boxes[0].height); ++y)
        for (int x = 0; x < static_cast<int>(boxes[0].width); ++x) {
            const Rgb name = AtScreen(boxes[0].xMin() + x, boxes[0].yMin() + y);
            const Rgb marks = AtScreen(boxes[1].xMin() + x, boxes[1].yMin() + y);
            // Light text on black: a red value above 128 counts as ink. The comparisons give true
            // or false, which add 1 or 0.
            inked += name.r > 128;
            differ += (name.r > 128) != (marks.r > 128);
        }
    EXPECT_GT(inked, 300) << "the name has ink";
    // A pixel differs when just one of the two lines has ink there. With 400 inked pixels, more
    // than 200 must differ.
    EXPECT_GT(differ, inked / 2) << "and it is not the question marks";
}

// Item icons are painted by code into the sprite table, rows from the top:
// an icon red above and green below must show the right way up.
TEST_F(WindowTest, CodeMadeSpritesDrawTheRightWayUp) {
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
    auto icon = std::make_shared<SpriteImage>(8, 8, Color::Green());
    // Paints rows 0 to 3 of an icon that starts out all green. Row 0 is the top, so red is the
    // upper half.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) icon->SetPixel(x, y, Color::Red());
    // The image widget finds the icon by this name, so it is registered before the frame that
    // draws it.
    SpriteLibrary::Register("test/icon", icon);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* slot = Widget("Icon", canvasObject->transform(),
                              {.anchorMin = {0, 0},
                               .anchorMax = {0, 0},
                               .pivot = {0, 0},
                               .anchoredPosition = {20, 20},
                               .sizeDelta = {80, 80}});
    slot->AddComponent<Image>()->sprite = "test/icon";
    Frame();
    const Rect r = slot->GetComponent<RectTransform>()->rect();
    // The slot covers y 20 to 100 and the colours meet at y = 60. The probes at 90 and 30 are well
    // away from that seam.
    ExpectColor(AtScreen(r.center().x, r.yMax() - 10), Color::Red(), 2, "upper half of the icon");
    ExpectColor(AtScreen(r.center().x, r.yMin() + 10), Color::Green(), 2, "lower half of the icon");
    // The library is shared by the whole process, so the test takes its icon out again.
    SpriteLibrary::Unregister("test/icon");
}

// Covers a texture looked up by name, blending through a transparent material, and a texture whose
// pixels change after it has been drawn.
TEST_F(WindowTest, MaterialsShowTheirTextureAndTransparency) {
    auto split = std::make_shared<Texture2D>(2, 1);
    split->SetPixel(0, 0, Color::Red());
    split->SetPixel(1, 0, Color::Green());
    split->Apply();
    TextureLibrary::Register("test/split", split);
    auto textured = Flat(Color::White());
    textured->texture = "test/split";
    // Spans x from -2 to 2, so each of the two texels covers two units and their centres are at x
    // = -1 and x = 1.
    Box("Textured", {0, 1, 6}, {4, 1.2f, 0.1f}, textured);
    Box("Behind", {0, -1.25f, 6}, {2, 1.5f, 0.1f}, Flat(Color::Red()));
    // An alpha of 0.5 mixes blue and the red behind it in equal parts, which gives about 128 in
    // each of the two channels.
    auto glass = Flat({0, 0, 1, 0.5f});
    glass->mode = Material::Mode::Transparent;
    Box("Glass", {0, -1, 4}, {0.6f, 0.4f, 0.1f}, glass);
    Frame();
    // Texel centres sit a quarter of the way in from each side.
    const Rgb left = At({-1, 1, 6}), right = At({1, 1, 6});
    // Which texel faces left depends on the face's orientation; they must be the two pure colours.
    EXPECT_TRUE((left.r > 250 && left.g < 5 && right.g > 250 && right.r < 5) ||
                (left.g > 250 && left.r < 5 && right.r > 250 && right.g < 5))
        << left.r << "," << left.g << " / " << right.r << "," << right.g;
    const Rgb behindGlass = At({0, -1.5f, 6}); // seen through the glass at z = 4, y = -1
    EXPECT_NEAR(behindGlass.r, 128, 3) << "half of the red behind";
    EXPECT_NEAR(behindGlass.b, 128, 3) << "half of the glass's blue";
    // At the glass's depth this line of sight is at x = 0.53, outside the glass, which ends at
    // 0.3.
    ExpectColor(At({0.8f, -1.5f, 6}), Color::Red(), 2, "beside the glass");

    // Both texels turn blue, so the check does not depend on which way round the face shows them.
    // The texture stays registered under the same name and only its pixels change.
    split->SetPixel(0, 0, Color::Blue());
    split->SetPixel(1, 0, Color::Blue());
    split->Apply();
    Frame();
    EXPECT_GT(At({1, 1, 6}).b, 250) << "a changed texture is uploaded again";
    TextureLibrary::Clear();
}

// Draws a flat two-coloured ground, then edits the same terrain data in place and expects the next
// frame to show it.
TEST_F(WindowTest, TerrainShowsItsPaintedLayersAndFollowsRepainting) {
    RenderSettings::ambientLight = Color::White(); // lit by ambient alone: pixels are the blended colours
    auto data = std::make_shared<TerrainData>(9, Vector3{10, 1, 10});
    // The map has two cells along each side and two layers. SetAlphamap takes the cell's x and z,
    // then the layer, then its weight.
    data->SetAlphamapLayout(2, 2);
    for (int z = 0; z < 2; ++z) {
        data->SetAlphamap(0, z, 0, 1.0f); // left half: layer 0
        data->SetAlphamap(1, z, 1, 1.0f); // right half: layer 1
    }
    GameObject* ground = GameObject::Create("Ground");
    // Centres the 10-wide ground on x = 0. The probes at x = -2.5 and 2.5 are then a quarter in
    // from each side, in the middle of their halves.
    ground->transform().SetPosition({-5, -2, 2});
    ground->AddComponent<Terrain>(data);
    // The order matters: the layer index given to SetAlphamap picks the entry in this list.
    ground->AddComponent<TerrainLayers>()->layers = {{Color::Red()}, {Color::Blue()}};
    Frame();
    ExpectColor(At({-2.5f, -2, 5}), Color::Red(), 3, "layer 0 where it is painted");
    ExpectColor(At({2.5f, -2, 5}), Color::Blue(), 3, "layer 1 where it is painted");

    // Both layers are set in both left cells so that each cell's weights still add up to 1. The
    // right half keeps its blue.
    data->SetAlphamap(0, 0, 0, 0.5f);
    data->SetAlphamap(0, 0, 1, 0.5f);
    data->SetAlphamap(0, 1, 0, 0.5f);
    data->SetAlphamap(0, 1, 1, 0.5f);
    // Raises the far right corner, at world x = 5, z = 12. The probed spot stays flat at y = -2,
    // so its colour can be checked at the same point as before.
    data->SetHeightSample(8, 8, 1.0f);
    Frame();
    ExpectColor(At({-2.5f, -2, 5}), {0.5f, 0, 0.5f}, 3, "repainted half and half");
}

// The first frame passes without a request and must leave the count at zero. The request made
// after it is carried out by the next Frame.
TEST_F(WindowTest, ReflectionProbeRefreshesOnRequestOnly) {
    ReflectionProbe* probe = GameObject::Create("Probe")->AddComponent<ReflectionProbe>();
    Frame();
    EXPECT_EQ(probe->refreshesDone(), 0);
    probe->RenderProbe();
    Frame();
    EXPECT_EQ(probe->refreshesDone(), 1);
    // The request is used up by that one refresh, so it does not carry over to later frames.
    EXPECT_FALSE(probe->refreshPending());
    const RenderSettings::Sky sky = RenderSettings::CurrentSky();
    // The horizon counts twice, as the sky's middle band. For the day sky from SetUp, blue is (0.9
    // + 2 * 0.9 + 0.2) / 4 = 0.725.
    EXPECT_NEAR(probe->capturedColor().b, (sky.top.b + 2 * sky.horizon.b + sky.ground.b) / 4, 1e-5f);
}

// Real SDL events, pushed into SDL's queue, reach the engine's Input the
// way a keyboard, a mouse and a touch screen deliver them.
TEST_F(WindowTest, GoingToTheBackgroundSuspendsTheApplication) {
    int suspended = 0;
    // Kept in a variable because the same delegate is handed to Remove at the end.
    const Delegate<void()> listener(&suspended, 1, [&suspended] { ++suspended; });
    Application::suspending().Add(listener);
    Frame();
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    Frame();
    EXPECT_EQ(suspended, 1) << "a phone may kill the game once it is in the background";
    SDL_Event minimized{};
    minimized.type = SDL_WINDOWEVENT;
    minimized.window.event = SDL_WINDOWEVENT_MINIMIZED;
    minimized.window.windowID = SDL_GetWindowID(window.window().handle());
    SDL_PushEvent(&minimized);
    Frame();
    // The count runs on from the first event, so minimising has added exactly one more.
    EXPECT_EQ(suspended, 2);
    // The event outlives this test while the listener refers to a local counter. Left in place, a
    // later suspension would write to a variable that is gone.
    Application::suspending().Remove(listener);
}

// Pushes made-up events into SDL's queue, lets Frame poll them, and reads the result through the
// engine's Input. The steps build on one another: W stays down until its release is pushed
// together with the finger.
TEST_F(WindowTest, DeviceEventsFeedTheEngineInput) {
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    // Sets only the type and the key symbol. The other fields stay zero, so a press does not look
    // like a key repeat.
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        push(e);
    };
    Input& input = *InputSystem::Current();
    Frame(); // the display's own events (the pointer entering) first
    key(SDLK_w, true);
    key(SDLK_LSHIFT, true);
    key(SDLK_e, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The second letter takes two bytes in UTF-8, so this also checks that multi-byte text arrives
    // whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xc3\xa9");
    push(text);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 100;
    click.button.y = 40; // from the top of the window
    push(click);
    // Takes in all the events pushed above at once: three keys, the text and the click.
    Frame();
    EXPECT_GT(input.GetAxisRaw("Vertical"), 0.0f) << "W walks forward";
    EXPECT_TRUE(input.GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::E));
    EXPECT_EQ(input.inputString(), "h\xc3\xa9");
    // The engine's index for the right button is 1, while SDL numbers it 3.
    EXPECT_TRUE(input.GetMouseButtonDown(1)) << "right button is aim";
    EXPECT_EQ(input.mousePosition().x, 100.0f);
    EXPECT_EQ(input.mousePosition().y, static_cast<float>(kHeight - 40))
        << "the engine's pointer origin is the bottom-left";

    // Mouse look: captured motion feeds the touch-look axes, and stops with the mouse.
    window.window().SetRelativeMouse(true);
    ASSERT_TRUE(window.deviceInput()->mouseCaptured());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 10;
    motion.motion.yrel = -4;
    push(motion);
    Frame();
    EXPECT_NEAR(input.GetAxisRaw("Touch X"), 10 * window.deviceInput()->lookSensitivity, 1e-5f);
    // SDL's y grows downwards, so moving up by 4 arrives as -4 and the axis turns it into +4.
    EXPECT_NEAR(input.GetAxisRaw("Touch Y"), 4 * window.deviceInput()->lookSensitivity, 1e-5f) << "mouse up looks up";
    // A frame without motion must bring the axis back to zero, or the view would go on turning
    // after the mouse stops.
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Touch X"), 0.0f);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window, from the top-left. Here 0.25 and 0.25
    // become x = 80 and, counted from the bottom, y = 180.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    push(finger);
    key(SDLK_w, false);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_NEAR(input.GetTouch(0).position.x, kWidth * 0.25f, 1e-3f);
    EXPECT_NEAR(input.GetTouch(0).position.y, kHeight * 0.75f, 1e-3f);
    EXPECT_FALSE(input.GetKey(KeyCode::W));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Polled directly because the answer is in the return value, which Frame does not pass on.
    EXPECT_FALSE(window.deviceInput()->Poll()) << "closing the window ends the run";
}

TEST_F(WindowTest, ToolPanelsDrawOverTheScene) {
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    // Registered as the world's module, as the game does; it frames itself after the Update hooks.
    ImGuiPanels& panels = loop.world().AddSystem<ImGuiPanels>(Vector2{kWidth, kHeight});
    // The callback is kept and run on each frame, so it must build the whole panel every time and
    // match Begin with End.
    panels.Add("stats", [] {
        ImGui::SetNextWindowPos({20, 20});
        ImGui::SetNextWindowSize({120, 80});
        ImGui::Begin("Stats");
        ImGui::Text("frame");
        ImGui::End();
    });
    for (int i = 0; i < 2; ++i) Frame(); // a new ImGui window stays hidden for its first frame
    // ImGui's y runs down from the top; the panel covers 20..140 x 20..100 of it.
    const Rgb inside = AtScreen(80, static_cast<float>(kHeight - 60));
    // The limit is low on purpose of the check: it tells a dark panel from pure black without
    // fixing the panel's colour.
    EXPECT_GT(inside.r + inside.g + inside.b, 30) << "the panel's background over the black scene";
    ExpectColor(AtScreen(200, static_cast<float>(kHeight - 60)), Color::Black(), 1, "beside the panel");
}

TEST(DeviceInputTest, GameKeysMapToEngineKeyCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_a, KeyCode::A},         {SDLK_d, KeyCode::D},
                                                    {SDLK_SPACE, KeyCode::Space}, {SDLK_LSHIFT, KeyCode::LeftShift},
                                                    {SDLK_c, KeyCode::C},         {SDLK_e, KeyCode::E},
                                                    {SDLK_TAB, KeyCode::Tab},     {SDLK_i, KeyCode::I},
                                                    {SDLK_b, KeyCode::B},         {SDLK_ESCAPE, KeyCode::Escape},
                                                    {SDLK_1, KeyCode::Alpha1},    {SDLK_F3, KeyCode::F3},
                                                    {SDLK_UP, KeyCode::UpArrow},  {SDLK_RETURN, KeyCode::Return}};
    // The mapping is a static function, so this test needs no window and no display.
    for (const auto& [sdl, engine] : keys) EXPECT_EQ(Render::DeviceInput::MapKey(sdl), engine) << SDL_GetKeyName(sdl);
    // A key the game has no use for gives an empty optional, not some default key.
    EXPECT_FALSE(Render::DeviceInput::MapKey(SDLK_VOLUMEUP).has_value());
}

TEST(FrameStatsTest, KeepsTheLatestFramesAndRanksThem) {
    // Room for four frame times. The total goes on counting past that, while the mean, maximum and
    // percentiles cover the four kept.
    Render::FrameStats stats(4);
    // The fifth time pushes out 0.010 and the negative one is dropped, which leaves 0.020, 0.030,
    // 0.040 and 0.050.
    for (double s : {0.010, 0.020, 0.030, 0.040, 0.050, -1.0}) stats.Record(s);
    EXPECT_EQ(stats.count(), 4u) << "the oldest frame made room";
    EXPECT_EQ(stats.totalFrames(), 5u) << "negative times are not frames";
    EXPECT_NEAR(stats.meanSeconds(), 0.035, 1e-9);
    EXPECT_DOUBLE_EQ(stats.maxSeconds(), 0.050);
    // Percentiles pick a recorded time and do not interpolate. Half of four is the second
    // smallest, 0.030, where a midpoint would give 0.035.
    EXPECT_DOUBLE_EQ(stats.PercentileSeconds(50), 0.030);
    EXPECT_DOUBLE_EQ(stats.PercentileSeconds(100), 0.050);
    EXPECT_DOUBLE_EQ(stats.PercentileSeconds(0), 0.020);
    // One divided by the mean of 0.035 seconds is 28.57, shown with one decimal.
    EXPECT_EQ(stats.Label(), "28.6 FPS (35.0 ms)");
    // With nothing recorded the answer is zero, so callers can ask before the first frame.
    EXPECT_EQ(Render::FrameStats().PercentileSeconds(95), 0.0);
}

} // namespace
