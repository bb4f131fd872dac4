/*
 * Registers a small outdoor scene built wholly in code: ground, sun, trees, rocks, a campfire, a
 * walking player and a simple HUD. GroundHeight is what ties it together. The ground mesh, the
 * props and the walker all take their height from that one function, so they agree without any
 * physics or ray casts, and a change to it moves them all. Nothing is built at registration; the
 * builders run when the scene manager loads the scene.
 */
#include "apps/emberwild/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/NatureModels.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Noise.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/RenderSettings.h"

using namespace Engine;

namespace Emberwild {
namespace {

constexpr float kPatch = 90.0f;       // metres per side
// A layer number, not a mask: the cameras use it as 1u << 8.
constexpr int kFirstPersonLayer = 8;  // drawn by the first-person camera only

// Takes world metres and maps the patch to 0..1, so x = -45 gives u = 0, x = 0 gives 0.5 and x =
// 45 gives 1. A broad noise of weight 6 makes the hills, a finer one of weight 1.5 roughens them,
// and the 3 taken off brings the ground down around zero.
float GroundHeight(float x, float z) {
    const float u = (x + kPatch * 0.5f) / kPatch, v = (z + kPatch * 0.5f) / kPatch;
    return 6.0f * Noise::Perlin(u * 3.0f, v * 3.0f) + 1.5f * Noise::Perlin(u * 11.0f + 7.0f, v * 11.0f) - 3.0f;
}

// Grass in the hollows, earth on the slopes, rock on the tops.
Color GroundColor(float height) {
    const Color grass{0.28f, 0.45f, 0.20f}, earth{0.42f, 0.34f, 0.22f}, rock{0.52f, 0.52f, 0.50f};
    // Height -1 and below gives t = 0, pure grass; height 1 gives 0.5, pure earth; height 3 and
    // above gives 1, pure rock. Each half of t is then stretched back to 0..1 for its own blend.
    const float t = std::clamp((height + 1.0f) / 4.0f, 0.0f, 1.0f);
    return t < 0.5f ? Color::Lerp(grass, earth, t * 2.0f) : Color::Lerp(earth, rock, (t - 0.5f) * 2.0f);
}

void BuildGround() {
    MeshPtr mesh = MeshFactory::HeightGrid(kPatch, kPatch, 96, [](float u, float v) {
        // Turns the grid's 0..1 coordinates back into world metres, the reverse of the mapping in
        // GroundHeight. Both must use the same patch size, or the props and the walker would float
        // or sink.
        return GroundHeight(u * kPatch - kPatch * 0.5f, v * kPatch - kPatch * 0.5f);
    });
    std::vector<Color> colors;
    // One colour per vertex, in vertex order. The ground object is not shifted in y, so a vertex's
    // own y is also its world height.
    for (const Vector3& p : mesh->vertices()) colors.push_back(GroundColor(p.y));
    mesh->SetColors(std::move(colors));
    GameObject* ground = GameObject::Create("Ground");
    // Moves the ground by half a patch so that the patch is centred on the world origin, matching
    // the heights sampled above.
    ground->transform().SetPosition({-kPatch * 0.5f, 0.0f, -kPatch * 0.5f});
    ground->AddComponent<MeshFilter>(mesh);
    ground->AddComponent<MeshRenderer>(std::make_shared<Material>());
}

// Walks on the ground: W/A/S/D (or the on-screen joystick) move, the mouse
// (or the touch area) looks, Left Shift runs.
class DemoWalker : public Component {
public:
    float speed = 4.0f; // metres per second
    void Update() override {
        const Input* input = InputSystem::Current();
        if (!input) return;
        yaw_ += input->GetAxis("Touch X") * 10.0f;
        // Moving the look axis up lowers the pitch, as positive pitch looks down. The limit of 80
        // degrees keeps the view from tipping over the vertical.
        pitch_ = std::clamp(pitch_ - input->GetAxis("Touch Y") * 10.0f, -80.0f, 80.0f);
        transform().SetEulerAngles({pitch_, yaw_, 0.0f});
        // The heading uses yaw alone, so looking at the ground or the sky neither slows the walk
        // nor steers it off the level.
        const Quaternion heading = Quaternion::Euler(0.0f, yaw_, 0.0f);
        const float run = input->GetKey(KeyCode::LeftShift) ? 2.0f : 1.0f;
        Vector3 move = heading * Vector3(input->GetAxis("Horizontal"), 0.0f, input->GetAxis("Vertical"));
        Vector3 p = transform().position() + move * (speed * run * Time::deltaTime());
        // Stops at 40.5 m from the centre, 4.5 m short of the edge, so the walker cannot step off
        // the mesh.
        p.x = std::clamp(p.x, -kPatch * 0.45f, kPatch * 0.45f);
        p.z = std::clamp(p.z, -kPatch * 0.45f, kPatch * 0.45f);
        // Height is set outright from the ground each frame, with no gravity or jumping. The 1.7 m
        // is eye height and matches the start position in BuildPlayer.
        p.y = GroundHeight(p.x, p.z) + 1.7f;
        transform().SetPosition(p);
    }

private:
    // These starting angles give the first view, since Update overwrites whatever rotation the
    // object had.
    float yaw_ = 10.0f, pitch_ = 8.0f;
};

// Two cameras share one viewpoint. The player's camera draws the world without the first-person
// layer, and a child camera draws only that layer on top, following the walker's turns through its
// parent.
void BuildPlayer() {
    GameObject* player = GameObject::Create("Player");
    player->SetTag("MainCamera");
    player->transform().SetPosition({0.0f, GroundHeight(0.0f, -4.0f) + 1.7f, -4.0f});
    Camera* world = player->AddComponent<Camera>();
    world->farClipPlane = 200.0f;
    world->cullingMask &= ~(1u << kFirstPersonLayer);
    player->AddComponent<AudioListener>();
    player->AddComponent<DemoWalker>();

    GameObject* hands = GameObject::Create("FirstPersonCamera", &player->transform());
    Camera* view = hands->AddComponent<Camera>();
    view->depth = 1.0f;
    // Keeps the picture already drawn but clears its depth, so the axe is not cut off when a tree
    // or slope is closer than the axe.
    view->clearFlags = Camera::ClearFlags::DepthOnly;
    view->cullingMask = 1u << kFirstPersonLayer;
    view->nearClipPlane = 0.05f;
    GameObject* axe = Models::Axe();
    axe->transform().SetParent(&hands->transform(), false);
    axe->transform().SetLocalPosition({0.35f, -0.35f, 0.7f});
    axe->transform().SetLocalEulerAngles({-20.0f, 0.0f, -25.0f});
    axe->SetLayer(kFirstPersonLayer);
    // The layer is set object by object. Only the axe and its direct children are covered; a
    // deeper part would stay on its old layer and be drawn by the world camera.
    for (Transform* part : axe->transform().children()) part->gameObject().SetLayer(kFirstPersonLayer);
}

void BuildWorld() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({45.0f, -35.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = {1.0f, 0.95f, 0.85f};
    light->intensity = 0.9f;
    for (int i = 0; i < 40; ++i) {
        // Each tree turns by the golden angle, about 137.5 degrees, so no rows form. The square
        // root spreads them evenly over the area: i = 0 gives radius 8, i = 10 gives 8 + 34 * 0.5
        // = 25.
        const float a = static_cast<float>(i) * 2.39996f, r = 8.0f + 34.0f * std::sqrt(static_cast<float>(i) / 40.0f);
        const float x = std::cos(a) * r, z = std::sin(a) * r + 10.0f;
        // The ring is shifted 10 m along z, so its far side can pass the patch edge; trees beyond
        // 43.2 m are dropped, and fewer than 40 may stand.
        if (std::fabs(x) > kPatch * 0.48f || std::fabs(z) > kPatch * 0.48f) continue;
        // Sunk by 0.1 m so that the trunk's foot does not show a gap on a slope.
        Models::Tree({x, GroundHeight(x, z) - 0.1f, z}, 5.0f + static_cast<float>(i % 5), static_cast<std::uint32_t>(i + 1));
    }
    for (int i = 0; i < 12; ++i) {
        // The radius grows from 5 to 5 + 11 * 2.2 = 29.2 m. Even with the 6 m shift this stays
        // inside the patch, so no edge test is needed here.
        const float a = static_cast<float>(i) * 1.7f + 0.5f, r = 5.0f + static_cast<float>(i) * 2.2f;
        const float x = std::cos(a) * r, z = std::sin(a) * r + 6.0f;
        Models::Rock({x, GroundHeight(x, z), z}, 0.6f + 0.15f * static_cast<float>(i % 4), static_cast<std::uint32_t>(i + 100));
    }
    Models::Campfire({1.0f, GroundHeight(1.0f, 3.0f), 3.0f});
}

void BuildHud() {
    GameObject* canvasObject = GameObject::Create("Hud");
    canvasObject->AddComponent<Canvas>();
    auto widget = [&](const char* name, RectLayout layout) {
        GameObject* o = GameObject::Create(name, &canvasObject->transform());
        o->AddComponent<RectTransform>()->layout = layout;
        return o;
    };
    GameObject* back = widget("HealthBack", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {20, 20}, .sizeDelta = {220, 18}});
    back->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.5f};
    // Inset by 2 pixels on each side of the 220 x 18 backing, which leaves a dark border. The fill
    // is a fixed 0.75 and is tied to no health value.
    GameObject* bar = widget("Health", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {22, 22}, .sizeDelta = {216, 14}});
    Image* fill = bar->AddComponent<Image>();
    fill->color = {0.8f, 0.15f, 0.12f, 1.0f};
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.75f);
    // Anchored to both top corners, so the width follows the canvas: 40 less than its width and
    // starting at 20, which leaves a margin of 20 on both sides.
    GameObject* hint = widget("Hint", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .anchoredPosition = {20, -16}, .sizeDelta = {-40, 60}});
    Text* text = hint->AddComponent<Text>();
    text->fontSize = 18.0f;
    text->text = "<color=#FFD866>Emberwild</color> demo: click to look around, W/A/S/D walk, Shift run, F3 frame rate, Esc frees the mouse";
}

} // namespace

void RegisterDemoScene(int buildIndex) {
    SceneManager::RegisterScene(buildIndex, [] {
        // The render settings are global and outlive a scene, so they are reset before this scene
        // sets its own.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.66f, 0.72f, 0.78f, 1.0f};
        RenderSettings::fogStartDistance = 25.0f;
        // Fog is complete at 140 m, before the world camera's far plane at 200 m, so distant
        // things fade out and are not cut off.
        RenderSettings::fogEndDistance = 140.0f;
        RenderSettings::ambientLight = {0.45f, 0.48f, 0.55f, 1.0f};
        BuildGround();
        BuildWorld();
        BuildPlayer();
        BuildHud();
    });
}

} // namespace Emberwild
