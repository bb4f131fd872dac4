/*
 * Composes trees, rocks, a campfire and an axe from generated meshes. The builders take their
 * meshes and materials from one kit made on first use, so copies differ only in their transforms.
 * Trees and rocks draw their variety from a seed through Vary, which gives the same shape for the
 * same seed. A tree carries both its detailed parts and a single far mesh, and the renderers' draw
 * distances choose between them.
 */
#include "content/models/NatureModels.h"

#include "content/models/ModelParts.h"
#include "content/models/StoneTexture.h"
#include "engine/core/Transform.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

constexpr Color kBark{0.36f, 0.24f, 0.14f};
constexpr Color kLeaves{0.16f, 0.42f, 0.18f};

// A tree of height 1 as Tree() stacks it (trunk, three tiers of mean width),
// with a handful of sides per part and the colours in the vertices.
MeshPtr FarTreeMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Far Tree";
    // Tree() makes the trunk height * 0.07 wide and height * 0.35 tall; at height 1 that is radius
    // 0.035 and length 0.35. Change the proportions in both places, or the tree visibly changes
    // shape at the switch.
    MeshPtr trunk = MeshFactory::Cylinder(0.035f, 0.35f, 5);
    trunk->Paint(kBark);
    mesh->Append(*trunk, {0, 0.175f, 0});
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i) / 3.0f;
        // Widths are 0.55, 0.50 and 0.45 from the bottom up, what Tree() gives when its random
        // factor is at its mean of 1.
        MeshPtr tier = MeshFactory::Cone((0.55f - 0.15f * f) * 0.5f, 0.4f, 6);
        tier->Paint(kLeaves);
        // 0.28 is Tree()'s trunk * 0.8 at height 1, so the tiers sit at 0.28, 0.43 and 0.58.
        mesh->Append(*tier, {0, 0.28f + f * 0.45f, 0});
    }
    return mesh;
}

struct Kit {
    MeshPtr cylinder = MeshFactory::Cylinder(0.5f, 1.0f, 12);
    MeshPtr cone = MeshFactory::Cone(0.5f, 1.0f, 12);
    MeshPtr sphere = MeshFactory::Sphere(0.5f, 12, 8);
    MeshPtr box = MeshFactory::Box();
    MeshPtr farTree = FarTreeMesh();
    MaterialPtr bark = Paint("Bark", kBark);
    MaterialPtr leaves = Paint("Leaves", kLeaves);
    // White, because the bark and leaf colours are already painted into the far mesh.
    MaterialPtr farTreeLook = Paint("Far Tree", Color::White());
    MaterialPtr stone = [] {
        auto m = Paint("Stone", {0.62f, 0.62f, 0.60f}); // the grain darkens it to the old shade on average
        m->texture = StoneTexture();
        return m;
    }();
    MaterialPtr steel = Paint("Steel", {0.70f, 0.72f, 0.75f});
    MaterialPtr ember = [] {
        auto m = Paint("Ember", {1.0f, 0.45f, 0.1f});
        m->emission = {0.9f, 0.35f, 0.05f};
        return m;
    }();
};

// The first call also registers the stone texture, through the kit's stone material.
const Kit& Parts() {
    static const Kit kit;
    return kit;
}

// Cheap, deterministic variety from a seed (0..1).
float Vary(std::uint32_t seed, int salt) {
    // Unsigned arithmetic, so overflow wraps and the result is repeatable. Different salts give
    // one seed separate values; the low 16 bits divided by 65535 include both 0 and 1.
    std::uint32_t x = seed * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFF) / 65535.0f;
}

} // namespace

// For height 10 the trunk is 3.5 tall and the tiers sit at 2.8, 4.3 and 5.8, overlapping since
// each is 4 tall. Salt 1 turns the tree, salts 2 to 4 vary the tier widths by up to a tenth either
// way.
GameObject* Tree(Vector3 position, float height, std::uint32_t seed) {
    const Kit& k = Parts();
    GameObject* tree = GameObject::Create("Tree");
    tree->transform().SetPosition(position);
    tree->transform().SetEulerAngles({0.0f, Vary(seed, 1) * 360.0f, 0.0f});
    Transform& t = tree->transform();
    const float trunk = height * 0.35f;
    // The near parts stop at the distance where the far form starts, so both ends must use the
    // same constant to leave neither a gap nor an overlap.
    const auto near = [](GameObject* part) { part->GetComponent<MeshRenderer>()->drawTo = kTreeFarFormDistance; };
    near(Part("Trunk", t, k.cylinder, k.bark, {0, trunk * 0.5f, 0}, {height * 0.07f, trunk, height * 0.07f}));
    const int tiers = 3;
    for (int i = 0; i < tiers; ++i) {
        const float f = static_cast<float>(i) / tiers;
        const float width = height * (0.55f - 0.15f * f) * (0.9f + 0.2f * Vary(seed, 2 + i));
        near(Part("Leaves", t, k.cone, k.leaves, {0, trunk * 0.8f + f * height * 0.45f, 0},
                  {width, height * 0.4f, width}));
    }
    // The far mesh has height 1, so scaling it evenly by height gives the full size.
    Part("Far Form", t, k.farTree, k.farTreeLook, Vector3::Zero(), {height, height, height})
        ->GetComponent<MeshRenderer>()
        ->drawFrom = kTreeFarFormDistance;
    return tree;
}

GameObject* Rock(Vector3 position, float size, std::uint32_t seed) {
    const Kit& k = Parts();
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().SetPosition(position);
    // The centre is lower than half the rock's height, so its base sinks into the ground: at size
    // 2 the centre is at 0.4 while the half height, before tilting, is 0.5 to 0.8.
    Part("Stone", rock->transform(), k.sphere, k.stone, {0, size * 0.2f, 0},
         {size * (0.9f + 0.4f * Vary(seed, 1)), size * (0.5f + 0.3f * Vary(seed, 2)),
          size * (0.8f + 0.4f * Vary(seed, 3))},
         {Vary(seed, 4) * 20.0f, Vary(seed, 5) * 360.0f, 0.0f});
    return rock;
}

GameObject* Campfire(Vector3 position) {
    const Kit& k = Parts();
    GameObject* fire = GameObject::Create("Campfire");
    fire->transform().SetPosition(position);
    Transform& t = fire->transform();
    // Logs tilted 75 degrees from upright cross at the middle; headings of 0, 45, 90 and 135 are
    // enough because each log sticks out on both sides.
    for (int i = 0; i < 4; ++i)
        Part("Log", t, k.cylinder, k.bark, {0, 0.1f, 0}, {0.12f, 0.9f, 0.12f},
             {75.0f, 45.0f * static_cast<float>(i), 0.0f});
    Part("Embers", t, k.sphere, k.ember, {0, 0.1f, 0}, {0.5f, 0.15f, 0.5f});
    GameObject* glow = GameObject::Create("Glow", &t);
    glow->transform().SetLocalPosition({0, 0.6f, 0});
    Light* light = glow->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.6f, 0.3f};
    light->intensity = 2.0f;
    light->range = 8.0f;
    ParticleSystem* sparks = glow->AddComponent<ParticleSystem>();
    sparks->startColor = {1.0f, 0.7f, 0.2f, 1.0f};
    // Alpha falls to 0, so sparks fade out before they vanish. At 25 a second for 1.5 seconds,
    // about 37 are alive at once.
    sparks->endColor = {0.6f, 0.1f, 0.0f, 0.0f};
    sparks->startSpeed = 1.2f;
    sparks->startSize = 0.12f;
    sparks->startLifetime = 1.5f;
    sparks->rateOverTime = 25.0f;
    sparks->shapeAngle = 15.0f;
    return fire;
}

GameObject* Axe() {
    const Kit& k = Parts();
    GameObject* axe = GameObject::Create("Axe");
    Transform& t = axe->transform();
    // The handle is centred on the origin, from y = -0.3 to 0.3, unlike the held tools, whose grip
    // is there.
    Part("Handle", t, k.cylinder, k.bark, {0, 0, 0}, {0.04f, 0.6f, 0.04f});
    Part("Head", t, k.box, k.steel, {0.06f, 0.26f, 0}, {0.16f, 0.1f, 0.03f});
    return axe;
}

} // namespace Emberwild::Models
