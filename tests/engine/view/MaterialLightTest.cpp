// Renderers share materials until one asks for its own; lights report the
// intensity the renderer will use.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ReflectionProbe.h"
#include "engine/view/TerrainLayers.h"

using namespace Engine;

namespace {

// The range is half open: drawFrom counts as inside and drawTo does not, so two forms that meet at
// 30 hand over with neither a gap nor an overlap. Height is left out of the distance, and x and z
// count together: (-24, 0, -18) is sqrt(576 + 324) = 30 m away, again exactly on the boundary.
TEST(MeshRendererTest, TheDrawRangeIsMeasuredAcrossTheGround) {
    MeshRenderer near, far;
    near.drawTo = 30.0f;
    far.drawFrom = 30.0f;
    const struct {
        Vector3 at;
        bool nearDrawn, farDrawn;
    } cases[] = {
        {{0, 0, 20}, true, false},    {{0, 0, 40}, false, true},
        {{0, 0, 30}, false, true},   // the boundary belongs to the far form alone
        {{0, 150, 20}, true, false}, // high above, yet 20 m across the ground
        {{-24, 0, -18}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(near.InDrawRange(c.at, Vector3::Zero()), c.nearDrawn) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(far.InDrawRange(c.at, Vector3::Zero()), c.farDrawn) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

TEST(MeshRendererTest, OwnMaterialIsCopiedOnceAndNeverTintsTheOthers) {
    HeadlessLoop loop;
    auto shared = std::make_shared<Material>();
    shared->color = Color::Green();
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<MeshRenderer>(shared);
    auto* rb = GameObject::Create("B")->AddComponent<MeshRenderer>(shared);

    // The first material() call gives ra a copy of its own before the colour is written, so the
    // red lands in that copy while rb and the shared pointer still see green.
    ra->material().color = Color::Red();
    EXPECT_EQ(rb->sharedMaterial()->color, Color::Green());
    EXPECT_EQ(shared->color, Color::Green());
    // Addresses are compared, not colours: a fresh copy on each call would look the same but would
    // lose writes made through an earlier reference.
    Material* own = &ra->material();
    EXPECT_EQ(&ra->material(), own) << "a second call keeps the same copy";
    EXPECT_EQ(own->color, Color::Red());

    // A copied object shares the copy's pointer; tinting the clone leaves the original.
    GameObject* clone = GameObject::Instantiate(*a);
    // The clone starts on the very material that ra owns, so material() has to copy once more
    // here. If ownership were cloned along with the pointer, this blue would show up on ra too.
    clone->GetComponent<MeshRenderer>()->material().color = Color::Blue();
    EXPECT_EQ(ra->material().color, Color::Red());

    // Going back to sharing must drop the own copy, hence the check for the same pointer rather
    // than for an equal colour.
    ra->SetSharedMaterial(shared);
    EXPECT_EQ(ra->sharedMaterial(), shared);
    MeshRenderer* empty = GameObject::Create("C")->AddComponent<MeshRenderer>();
    EXPECT_FALSE(empty->visible()) << "nothing to draw without a material";
    // With no material to copy from, material() creates one on demand, and that alone makes the
    // renderer visible.
    empty->material().color = Color::Yellow();
    EXPECT_TRUE(empty->visible());
}

TEST(LightTest, CurrentIntensityIsZeroWhileOffAndFalloffEndsAtRange) {
    HeadlessLoop loop;
    GameObject* lamp = GameObject::Create("Lamp");
    Light* light = lamp->AddComponent<Light>();
    light->intensity = 2.5f;
    light->range = 4.0f;
    EXPECT_FLOAT_EQ(light->currentIntensity(), 2.5f);
    light->SetEnabled(false);
    EXPECT_FLOAT_EQ(light->currentIntensity(), 0.0f);
    light->SetEnabled(true);
    // The component is switched on again first, so the zero below can only come from the inactive
    // object. The list of active lights must follow the same rule, and a size of 1 after
    // reactivation shows that the light is listed once, not twice.
    lamp->SetActive(false);
    EXPECT_FLOAT_EQ(light->currentIntensity(), 0.0f);
    EXPECT_TRUE(Light::AllActive().empty());
    lamp->SetActive(true);
    EXPECT_EQ(Light::AllActive().size(), 1u);

    EXPECT_FLOAT_EQ(light->Attenuation(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(light->Attenuation(4.0f), 0.0f);
    EXPECT_FLOAT_EQ(light->Attenuation(40.0f), 0.0f);
    // Starts from the value at distance 0, so the first sample must already be below 1. The steps
    // of 0.25 are exact in binary, so d ends at 3.75 and never drifts onto the range itself, where
    // the value is 0.
    float previous = 1.0f;
    for (float d = 0.25f; d < 4.0f; d += 0.25f) {
        EXPECT_LT(light->Attenuation(d), previous) << d;
        previous = light->Attenuation(d);
    }
    // A zero range must give no light instead of dividing by it. The directional light then
    // ignores that same zero range and stays at full strength at any distance.
    light->range = 0.0f;
    EXPECT_FLOAT_EQ(light->Attenuation(1.0f), 0.0f);
    light->type = Light::Type::Directional;
    EXPECT_FLOAT_EQ(light->Attenuation(1000.0f), 1.0f);
}

// Directional lights come first however far away they are, but they still use up places: of the 5
// asked for, Sun and Moon take two, which leaves three for the nearest others.
TEST(LightTest, AViewTakesEveryDirectionalLightThenTheNearestOthers) {
    HeadlessLoop loop;
    const auto make = [](const char* name, Light::Type type, float x) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({x, 0, 0});
        object->AddComponent<Light>()->type = type;
    };
    // The lamps come closer as i grows: Lamp11 stands at x = 12, Lamp10 at 20 and Lamp9 at 28.
    // With the torch at 1, the three free places go to Torch, Lamp11 and Lamp10, in that order.
    for (int i = 0; i < 12; ++i) make(("Lamp" + std::to_string(i)).c_str(), Light::Type::Point, 100.0f - 8.0f * i);
    make("Sun", Light::Type::Directional, 500.0f);
    make("Torch", Light::Type::Spot, 1.0f);
    make("Moon", Light::Type::Directional, -500.0f);
    loop.Step(1);
    std::vector<std::string> names;
    for (const Light* light : Light::ForView({0, 0, 0}, 5)) names.push_back(light->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sun", "Moon", "Torch", "Lamp11", "Lamp10"}));
}

TEST(ReflectionProbeTest, RequestsCountAndStayPendingUntilCompleted) {
    HeadlessLoop loop;
    GameObject* o = GameObject::Create("Probe");
    o->transform().SetPosition({10, 0, 0});
    auto* probe = o->AddComponent<ReflectionProbe>();
    EXPECT_FALSE(probe->refreshPending());
    // RenderProbe returns the running number of the request. Both requests are still open when
    // CompleteRefresh is called once, and that one call settles them together, so refreshesDone
    // jumps straight to 2.
    EXPECT_EQ(probe->RenderProbe(), 1);
    EXPECT_EQ(probe->RenderProbe(), 2);
    EXPECT_TRUE(probe->refreshPending());
    probe->CompleteRefresh(Color::Blue());
    EXPECT_FALSE(probe->refreshPending());
    EXPECT_EQ(probe->refreshesDone(), 2);
    // Contains is relative to the probe's position at x = 10: an offset of 4 on each axis is
    // inside, an offset of 6 along x is outside.
    EXPECT_TRUE(probe->Contains({14, 4, -4}));
    EXPECT_FALSE(probe->Contains({16, 0, 0}));
}

} // namespace

namespace {

TEST(TerrainLayersTest, BlendIsTheWeightedMeanOfThePaintedLayers) {
    const std::vector<Engine::TerrainLayer> layers = {{Engine::Color::Red()}, {Engine::Color::Blue()}};
    struct Case {
        std::vector<float> weights;
        Engine::Color expected;
    };
    // For {1, 3} the shares are 1/4 red and 3/4 blue. Negative and surplus weights must be dropped
    // before the sum is taken: {-4, 1} would otherwise divide by -3, and {0, 1, 5} would leave
    // blue at only 1/6.
    const Case cases[] = {
        {{1, 0}, Engine::Color::Red()},     {{1, 3}, {0.25f, 0, 0.75f, 1}},
        {{2, 2}, {0.5f, 0, 0.5f, 1}},       // weights need not sum to one
        {{0, 0}, Engine::Color::Red()},     // unpainted shows the first layer
        {{0, 1, 5}, Engine::Color::Blue()}, // paint for a layer with no look is ignored
        {{-4, 1}, Engine::Color::Blue()},   // negative paint counts as none
        {{}, Engine::Color::Red()},
    };
    for (const Case& c : cases) {
        const Engine::Color got = Engine::TerrainLayers::Blend(layers, c.weights);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, 1.0f, 1e-6f);
    }
    // With no layers there is no first look to fall back on, so the result is white whatever the
    // weights say.
    EXPECT_EQ(Engine::TerrainLayers::Blend({}, {1}), Engine::Color::White());
}

} // namespace
