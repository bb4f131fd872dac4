/*
 * Registers the short-lived visuals of a hit surface: particle bursts for three kinds of hit, and
 * a bullet mark. Registering stores a function that builds the object, along with the name, kind
 * and colour it needs. Every object built this way schedules its own removal, so whoever spawns it
 * need not clean up. A path that is already registered is left alone, which makes repeated calls
 * harmless.
 */
#include "content/surfaces/SurfaceEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr float kBurstLifetime = 1.5f; // seconds until the effect object is gone
constexpr float kDecalLifetime = 30.0f;

GameObject* BuildBurst(const std::string& name, const std::string& kind, Color color) {
    GameObject* effect = GameObject::Create(name);
    ParticleSystem* burst = effect->AddComponent<ParticleSystem>();
    // One short emission right where the copy is placed.
    burst->looping = false;
    burst->playOnAwake = true;
    // With the rate below, 0.05 s yields about 12 particles for an impact (240 per second) and 18
    // for the other kinds.
    burst->duration = 0.05f;
    burst->startLifetime = 0.6f;
    burst->startSpeed = kind == "Chop" ? 2.5f : 3.5f;
    burst->startSize = kind == "Impact" ? 0.05f : 0.08f;
    burst->startColor = color;
    // Same colour with zero alpha, so particles fade out instead of changing hue.
    burst->endColor = {color.r, color.g, color.b, 0.0f};
    burst->gravityModifier = 0.6f;
    burst->rateOverTime = kind == "Impact" ? 240.0f : 360.0f;
    burst->shapeAngle = 35.0f;
    // The last particle dies after about 0.65 s (0.05 emitting plus 0.6 of life), so the object
    // outlasts its effect.
    Object::Destroy(effect, kBurstLifetime);
    return effect;
}

} // namespace

// Both registration and the surface data build their paths here, so the two can't drift apart.
std::string BurstPath(const std::string& surface, const std::string& kind) { return "Effects/" + surface + " " + kind; }

void RegisterBurst(const std::string& surface, Color color) {
    for (const std::string kind : {"Impact", "Hit", "Chop"}) {
        const std::string path = BurstPath(surface, kind);
        if (Templates::Has(path)) continue;
        // Everything is captured by value because the function is run after this loop and its
        // variables are gone.
        Templates::Register(path, [name = surface + " " + kind, kind, color] { return BuildBurst(name, kind, color); });
    }
}

void RegisterBulletDecal() {
    if (Templates::Has(kBulletDecal)) return;
    // One mesh and one material serve all marks. Being static, they outlive this call and can be
    // used in the function below without being captured.
    static const MeshPtr quad = MeshFactory::Plane(0.08f, 0.08f, 1);
    static const MaterialPtr dark = [] {
        auto material = std::make_shared<Material>();
        material->name = "Bullet Hole";
        material->color = {0.05f, 0.04f, 0.03f, 1.0f};
        return material;
    }();
    Templates::Register(kBulletDecal, [] {
        GameObject* decal = GameObject::Create("Bullet Decal");
        GameObject* quadObject = GameObject::Create("Quad", &decal->transform());
        // Lying exactly in the surface, the mark would flicker against it. The offset is on the
        // child, so the root can be placed right at the point of impact, with its y axis pointing
        // out of the surface.
        quadObject->transform().SetLocalPosition({0, 0.005f, 0}); // just off the surface
        quadObject->AddComponent<MeshFilter>(quad);
        quadObject->AddComponent<MeshRenderer>(dark)->castShadows = false;
        Object::Destroy(decal, kDecalLifetime);
        return decal;
    });
}

} // namespace Emberwild::Content
