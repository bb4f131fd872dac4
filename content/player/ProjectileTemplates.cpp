/*
 * Builds two shafted projectiles and two short-lived effects in code, and registers a builder for
 * each under its template name. The arrow and the spear share one builder, which takes their
 * differing values in a small struct and their model as a function pointer. The case and the
 * streak have builders of their own, which also book the object's removal.
 * RegisterProjectileTemplates has to run before a template is asked for by name.
 */
#include "content/player/ProjectileTemplates.h"

#include "content/models/FirstPersonModels.h"
#include "content/models/ModelParts.h"
#include "content/sounds/SynthSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/view/MeshFactory.h"
#include "game/core/GameLayers.h"
#include "game/player/fp/ShaftedProjectile.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Filled by position at the registrations below, so the order of the fields matters: two swapped
// floats would still compile. The name serves both the root object and its sound clips.
struct Shaft {
    const char* name;
    float length;
    float mass;
    float launchSpeed;
    float maxDamage;
    SoundType penetration;
};

GameObject* BuildProjectile(const Shaft& shaft, GameObject* (*buildModel)(Transform&)) {
    GameObject* root = GameObject::Create(shaft.name);
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetMass(shaft.mass);
    BoxCollider* collider = root->AddComponent<BoxCollider>();
    collider->SetSize({0.04f, 0.04f, shaft.length});
    // Moves the box back by half its length, so the root's origin lies at the front end: the 0.7
    // long arrow covers z from -0.7 to 0.
    collider->SetCenter({0.0f, 0.0f, -shaft.length * 0.5f});
    GameObject* pivot = GameObject::Create("Pivot", &root->transform());
    ShaftedProjectile* projectile = root->AddComponent<ShaftedProjectile>();
    projectile->m_Pivot = &pivot->transform();
    projectile->m_Model = &buildModel(root->transform())->transform();
    // Players are hit through their hit boxes, never their movement capsules.
    projectile->m_Mask = Physics::DefaultRaycastLayers & ~(1 << GameLayers::FirstPerson) & ~(1 << GameLayers::Player);
    projectile->m_LaunchSpeed = shaft.launchSpeed;
    projectile->m_MaxDamage = shaft.maxDamage;
    projectile->m_PenetrationType = shaft.penetration;
    projectile->m_RandomRotation = {6.0f, 6.0f};
    projectile->m_Collider = collider;
    projectile->m_Rigidbody = body;
    projectile->m_AudioSource = root->AddComponent<AudioSource>();
    projectile->m_HitAudio.m_Sounds =
        Sounds::SurfaceClips(shaft.name, "Glance", 2, {.brightness = 0.5f, .ringSeconds = 0.15f});
    projectile->m_TwangAudio.m_Sounds =
        Sounds::SurfaceClips(shaft.name, "Twang", 1, {.brightness = 0.7f, .ringSeconds = 0.6f});
    return root;
}

// The static paint and mesh are made on the first call and shared by later shells, so repeated
// shots add no new material.
GameObject* BuildShell() {
    static const MaterialPtr brass = Models::Paint("Brass", {0.78f, 0.62f, 0.25f});
    static const MeshPtr box = MeshFactory::Box();
    GameObject* shell = GameObject::Create("Shell");
    shell->AddComponent<Rigidbody>()->SetMass(0.01f);
    shell->AddComponent<BoxCollider>()->SetSize({0.01f, 0.01f, 0.025f});
    Models::Part("Case", shell->transform(), box, brass, {}, {0.01f, 0.01f, 0.025f});
    Object::Destroy(shell, 5.0f);
    return shell;
}

// A faint line down the first metres of the ray, there for a blink.
GameObject* BuildTracer() {
    static const MaterialPtr glow = Models::Paint("Tracer", {1.0f, 0.9f, 0.6f});
    static const MeshPtr box = MeshFactory::Box();
    GameObject* tracer = GameObject::Create("Tracer");
    // Centred 2.5 ahead and 4 long, the streak runs from 0.5 to 4.5 and leaves the first half
    // metre free.
    Models::Part("Streak", tracer->transform(), box, glow, {0.0f, 0.0f, 2.5f}, {0.006f, 0.006f, 4.0f});
    Object::Destroy(tracer, 0.05f);
    return tracer;
}

} // namespace

// Tests each name by itself, so a second call changes nothing and a name already registered keeps
// its builder.
void RegisterProjectileTemplates() {
    if (!Templates::Has(kTracerTemplate)) Templates::Register(kTracerTemplate, &BuildTracer);
    if (!Templates::Has(kShellTemplate)) Templates::Register(kShellTemplate, &BuildShell);
    if (!Templates::Has(kArrowTemplate))
        Templates::Register(kArrowTemplate, [] {
            // In field order: length, mass, launch speed, greatest damage. The lambda captures
            // nothing and turns the two-argument builder into one without arguments.
            return BuildProjectile({"Arrow", 0.7f, 0.05f, 50.0f, 100.0f, SoundType::ArrowPenetration},
                                   &Models::BuildArrowModel);
        });
    if (!Templates::Has(kSpearTemplate))
        Templates::Register(kSpearTemplate, [] {
            return BuildProjectile({"Spear", 1.7f, 0.6f, 30.0f, 100.0f, SoundType::SpearPenetration},
                                   &Models::BuildThrownSpearModel);
        });
}

} // namespace Emberwild::Content
