#pragma once
// Sparks, smoke, dust and blood: particles born at the object, moving under
// their speed and gravity, fading over their lifetime. Simulated by the
// engine every frame (so headless runs and tests can read particleCount());
// the renderer draws them as camera-facing quads. Play, Stop and Clear act
// on the child systems too unless asked not to.
//
// Each system has its own random stream (seeded by randomSeed), so effects
// never shift the game's shared random sequence.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "base/math/Color.h"
#include "base/math/Vector3.h"

namespace Engine {

struct Particle {
    Vector3 position; // world metres
    Vector3 velocity; // metres per second
    float age = 0.0f; // seconds
    float lifetime = 1.0f;
    float size = 0.1f; // metres
    Color color;       // colour now, faded over the lifetime
    Color startColor;
};

class ParticleSystem final : public Component {
public:
    enum class Shape { Sphere, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Settings.
    float duration = 5.0f; // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;    // seconds
    float startLifetime = 2.0f; // seconds
    float startSpeed = 2.0f;    // metres per second
    float startSize = 0.2f;     // metres
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f}; // reached at the end of the lifetime
    float gravityModifier = 0.0f;           // x 9.81 m/s² downwards
    float rateOverTime = 10.0f;             // particles per second while emitting
    int maxParticles = 1000;
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f; // degrees, cone half-angle around the object's up
    float shapeRadius = 0.1f; // metres, where particles are born
    std::uint32_t randomSeed = 1;

    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not (capped by maxParticles).
    void Emit(int count);
    // Advances by `seconds` (Update calls it with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !stopped_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Still emitting or with live particles, here or in a child system.
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_; } // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    void SpawnOne();
    float Random01();

    std::vector<Particle> particles_;
    std::minstd_rand random_{1};
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_ = false; // emission stopped, particles still live
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitDebt_ = 0.0f; // fraction of a particle owed to the next frame
};

} // namespace Engine
