/*
 * Moves and spawns particles in explicit time steps. Update hands the frame time to Simulate,
 * which ages and moves the live particles, drops the dead ones and then emits new ones. Play, Stop
 * and Pause mostly set the flags playing_, paused_ and stopped_, and Simulate acts on them at its
 * next step. Timed emission and direct Emit calls both end in SpawnOne, which enforces the
 * particle cap.
 */
#include "engine/view/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
} // namespace

void ParticleSystem::Awake() {
    // Seeds 0 and 1 give the same stream.
    random_.seed(randomSeed == 0 ? 1u : randomSeed);
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Resuming keeps the cycle time, the remaining delay and the owed fraction, so a paused
        // system carries on where it was.
        if (s.paused_) {
            s.paused_ = false;
            return;
        }
        // A system that is stopped but still has live particles passes this test and starts a new
        // cycle, with the old particles left in place.
        if (s.playing_ && !s.stopped_) return;
        s.playing_ = true;
        s.stopped_ = false;
        s.time_ = 0.0f;
        s.emitDebt_ = 0.0f;
        s.delayLeft_ = std::max(0.0f, s.startDelay);
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        s.stopped_ = true;
        s.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
        // With particles left, playing_ stays true until Simulate has removed the last one.
        if (s.particles_.empty()) s.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s.playing_) s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return isEmitting() || !particles_.empty();
    for (const ParticleSystem* s : GetComponentsInChildren<ParticleSystem>(true))
        if (s->isEmitting() || !s->particles_.empty()) return true;
    return false;
}

float ParticleSystem::Random01() {
    // Both ends, 0 and 1, can come out.
    return static_cast<float>(random_() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    const Transform& t = transform();
    Vector3 direction;
    if (shape == Shape::Sphere) {
        // A uniform height with a uniform angle covers the sphere evenly; drawing two angles would
        // crowd the poles.
        const float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * kPi, r = std::sqrt(1.0f - z * z);
        direction = {r * std::cos(a), z, r * std::sin(a)};
    } else {
        // Uniform over the cone's cap around the object's up axis.
        const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kPi / 180.0f);
        // At 25 degrees cosMax is about 0.906, so cosT falls between 0.906 and 1. The max keeps
        // rounding from putting a negative number under the root.
        const float cosT = 1.0f - Random01() * (1.0f - cosMax), sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float a = Random01() * 2.0f * kPi;
        direction = t.rotation() * Vector3(sinT * std::cos(a), cosT, sinT * std::sin(a));
    }
    Particle p;
    p.position = t.position() + direction * (shapeRadius * Random01());
    p.velocity = direction * startSpeed;
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(0.001f, startLifetime);
    p.size = startSize;
    p.color = p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_ || seconds <= 0.0f) return;
    // Age and move the live particles; the dead are dropped in one pass.
    const Vector3 gravity = Vector3::Down() * (kGravity * gravityModifier * seconds);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity;
        p.position += p.velocity * seconds;
        p.color = Color::Lerp(p.startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
    }
    // Done before emission, so the freed places count towards maxParticles and new particles are
    // not aged in the step that creates them.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && !stopped_) {
        float emitting = seconds;
        if (delayLeft_ > 0.0f) {
            // A 0.1 s step with 0.04 s of delay left still emits for 0.06 s.
            const float used = std::min(delayLeft_, emitting);
            delayLeft_ -= used;
            emitting -= used;
        }
        if (!looping) emitting = std::clamp(duration - time_, 0.0f, emitting);
        time_ += emitting;
        if (looping && duration > 0.0f) time_ = std::fmod(time_, duration);
        emitDebt_ += emitting * std::max(0.0f, rateOverTime);
        // Frame times do not add up exactly in floats; a particle owed
        // within rounding is due now, or a second's worth would come out one short.
        const int due = static_cast<int>(emitDebt_ + 1e-3f);
        emitDebt_ = std::max(0.0f, emitDebt_ - static_cast<float>(due));
        // The debt is already paid, so particles refused by the cap are not made up later.
        Emit(due);
        if (!looping && time_ >= duration) stopped_ = true;
    }
    if (stopped_ && particles_.empty()) playing_ = false;
}

} // namespace Engine
