// Particle systems are simulated headless; their live counts are what
// gameplay and tests read.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Transform.h"
#include "engine/view/ParticleSystem.h"

using namespace Engine;

namespace {

// Gives each test its own loop and systems with easy numbers: 10 particles a second that live for
// 1 second, so in steady state about 10 are alive.
class ParticleSystemTest : public ::testing::Test {
protected:
    HeadlessLoop loop;
    // The values are set after the component is added but before the loop steps, so they hold from
    // the first particle on. No Play is needed, since a system starts by itself unless playOnAwake
    // is cleared.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
        auto* s = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        s->rateOverTime = 10.0f;
        s->startLifetime = 1.0f;
        return s;
    }
    // Steps of 0.05 s mean one birth every second step at the default rate, so half a second gives
    // 5 particles.
    void Seconds(double s) { loop.StepSeconds(s, 0.05); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* s = Make("Smoke");
    s->startLifetime = 2.0f;
    Seconds(1.0);
    EXPECT_EQ(s->particleCount(), 10);
    Seconds(1.0);
    EXPECT_EQ(s->particleCount(), 20);
    Seconds(1.0);
    EXPECT_NEAR(s->particleCount(), 20, 1) << "births and deaths balance once the first ones expire";
    for (const Particle& p : s->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLiveOut) {
    ParticleSystem* s = Make("Sparks");
    Seconds(0.5);
    ASSERT_EQ(s->particleCount(), 5);
    // The plain Stop ends births only. The 5 particles are at most 0.5 s old here, so some outlive
    // the next 0.5 s, and all are past their 1 s lifetime after 1.1 s.
    s->Stop();
    EXPECT_FALSE(s->isEmitting());
    EXPECT_TRUE(s->IsAlive());
    Seconds(0.5);
    EXPECT_GT(s->particleCount(), 0);
    EXPECT_LE(s->particleCount(), 5);
    Seconds(0.6);
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->IsAlive());
    EXPECT_TRUE(s->isStopped());

    s->Play();
    Seconds(0.5);
    EXPECT_EQ(s->particleCount(), 5);
    s->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_TRUE(s->isStopped());
}

TEST_F(ParticleSystemTest, PlayStopAndAliveReachChildSystems) {
    ParticleSystem* root = Make("Fire");
    root->playOnAwake = false;
    ParticleSystem* child = Make("Embers", &root->transform());
    child->playOnAwake = false;
    // Both systems are stopped one by one, so if the child plays afterwards, it can only be
    // because root->Play() reached it.
    child->Stop(false);
    root->Stop(false);
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    Seconds(0.3);
    root->Stop(false);
    EXPECT_TRUE(child->isEmitting()) << "without children only the root stops";
    // Empties the stopped root alone, so that any life it still reports has to come from the
    // child.
    root->Clear(false);
    EXPECT_TRUE(root->IsAlive()) << "alive through the emitting child";
    EXPECT_FALSE(root->IsAlive(false));
    root->Stop();
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, LimitsDelayPauseAndOneShotDuration) {
    ParticleSystem* s = Make("Burst");
    s->maxParticles = 3;
    s->Emit(10);
    EXPECT_EQ(s->particleCount(), 3) << "capped by maxParticles";
    s->Clear();

    s->maxParticles = 1000;
    s->looping = false;
    s->duration = 0.5f;
    // Clears the running state before the delay is set, so that the next Play starts from the
    // beginning and has to wait out the delay.
    s->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    s->startDelay = 0.5f;
    s->Play();
    Seconds(0.5);
    EXPECT_EQ(s->particleCount(), 0) << "nothing during the start delay";
    s->Pause();
    Seconds(1.0);
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_TRUE(s->isPaused());
    s->Play();
    // Lifetimes far beyond the 2 s that follow keep every particle alive, so the count equals the
    // total emitted: 10 per second over a duration of 0.5 s is 5.
    s->startLifetime = 10.0f;
    Seconds(2.0);
    EXPECT_EQ(s->particleCount(), 5) << "a one-shot emits for its duration only";
    EXPECT_FALSE(s->isEmitting());
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndGravityPullsDown) {
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    a->gravityModifier = b->gravityModifier = 1.0f;
    Seconds(0.5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Neither system was given a seed, so both run on the same default. Positions are compared
    // exactly, since equal seeds and equal steps must give equal results, not just close ones.
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[static_cast<std::size_t>(i)].position,
                  b->particles()[static_cast<std::size_t>(i)].position);
        EXPECT_LT(a->particles()[static_cast<std::size_t>(i)].velocity.y, a->startSpeed) << "gravity slowed the climb";
    }
    EXPECT_LT(a->particles().front().color.a, 1.0f) << "fading towards the end colour";
}

} // namespace
