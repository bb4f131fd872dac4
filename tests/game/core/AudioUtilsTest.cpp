/*
 * Checks the scene's audio utility on a headless loop stepped by hand: how it builds sources, how
 * it fades their volume and how it announces gunshots. LerpVolumeOverTime starts a fade that later
 * frames carry on, and IsFading shows whether the source still has an entry. That entry must go
 * when the target is reached or the source is destroyed, and must survive when a new fade takes
 * over from an old one.
 */
#include "game/core/AudioUtils.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"

namespace Emberwild {
namespace {

class AudioUtilsTest : public ::testing::Test {
protected:
    void Frames(int n) { loop.Step(n, 0.1); }
    Engine::HeadlessLoop loop;
    // Members are initialised in declaration order, so the loop exists before this object is
    // created.
    AudioUtils* utils = Engine::GameObject::Create("Audio")->AddComponent<AudioUtils>();
};

TEST_F(AudioUtilsTest, CreatedSourcesArePlacedAndConfigured) {
    auto* parent = Engine::GameObject::Create("Torch");
    auto* positioned =
        utils->CreateAudioSource("Crackle", &parent->transform(), Engine::Vector3(0, 1, 0), false, 0.3f, 2);
    EXPECT_EQ(positioned->gameObject().name(), "Crackle");
    EXPECT_EQ(positioned->transform().parent(), &parent->transform());
    EXPECT_EQ(positioned->transform().localPosition(), Engine::Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(positioned->volume(), 0.3f);
    EXPECT_FLOAT_EQ(positioned->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(positioned->minDistance(), 2.0f);
    // Two fallbacks show here: a null parent puts the source under the utility itself, and true
    // for the flag gives a spatial blend of 0, where false gave 1 above.
    auto* flat = utils->CreateAudioSource("Music", nullptr, Engine::Vector3(), true, 1, 1);
    EXPECT_EQ(flat->transform().parent(), &utils->transform());
    EXPECT_FLOAT_EQ(flat->spatialBlend(), 0.0f);
}

TEST_F(AudioUtilsTest, AFadeMovesAtItsSpeedWithoutOvershootAndUnregisters) {
    auto* source = utils->CreateAudioSource("Fire", nullptr, Engine::Vector3(), false, 0, 1);
    utils->LerpVolumeOverTime(source, 1.0f, 2.0f); // 0.2 per 0.1 s frame
    Frames(2);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-5);
    EXPECT_TRUE(utils->IsFading(source));
    // Five more steps of 0.2 would lead from 0.4 to 1.4, so ending at 1.0 shows that the last step
    // is cut at the target.
    Frames(5);
    EXPECT_NEAR(source->volume(), 1.0f, 1e-5);
    EXPECT_FALSE(utils->IsFading(source));
}

TEST_F(AudioUtilsTest, ASecondFadeReplacesTheFirstWhereItStood) {
    auto* source = utils->CreateAudioSource("Fire", nullptr, Engine::Vector3(), false, 0, 1);
    utils->LerpVolumeOverTime(source, 1.0f, 2.0f);
    Frames(2);
    float reached = source->volume();
    // From 0.4, the step at the call leads to 0.3 and the next frame to 0.2. An old fade still
    // running would push the volume up by 0.2 in that frame.
    utils->LerpVolumeOverTime(source, 0.0f, 1.0f); // 0.1 per frame down
    Frames(1);
    EXPECT_NEAR(source->volume(), reached - 0.2f, 1e-5)
        << "one step at once, one on the next frame; the old fade is gone";
    EXPECT_TRUE(utils->IsFading(source)) << "stopping the old fade left the new entry in place";
    Frames(10);
    EXPECT_NEAR(source->volume(), 0.0f, 1e-5);
    EXPECT_FALSE(utils->IsFading(source));
}

TEST_F(AudioUtilsTest, AFadeAlreadyAtItsTargetOrWhoseSourceGoesEndsAndUnregisters) {
    auto* quiet = utils->CreateAudioSource("Quiet", nullptr, Engine::Vector3(), false, 0.5f, 1);
    // The gap of 0.005 is small enough to count as arrived, so the fade is over before any frame
    // runs.
    utils->LerpVolumeOverTime(quiet, 0.505f, 1.0f);
    EXPECT_FALSE(utils->IsFading(quiet));
    Engine::Ref<Engine::AudioSource> doomed =
        utils->CreateAudioSource("Doomed", nullptr, Engine::Vector3(), false, 0, 1);
    // At 0.1 per second this fade needs about ten seconds, so after three frames only the loss of
    // the source can have ended it.
    utils->LerpVolumeOverTime(doomed.Get(), 1.0f, 0.1f);
    EXPECT_TRUE(utils->IsFading(doomed));
    Engine::Object::Destroy(&doomed->gameObject());
    Frames(3);
    EXPECT_FALSE(utils->IsFading(doomed));
}

TEST_F(AudioUtilsTest, EveryGunshotReachesTheListeners) {
    int heard = 0;
    // Each Set passes a new pointer to equal contents, and both must notify, or two shots from one
    // spot would be heard as one.
    utils->LastGunshot.AddChangeListener([&] { ++heard; });
    for (int i = 0; i < 2; ++i)
        utils->LastGunshot.Set(std::make_shared<const Gunshot>(Engine::Vector3(1, 2, 3), nullptr));
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(utils->LastGunshot.Get()->Position, Engine::Vector3(1, 2, 3));
}

} // namespace
} // namespace Emberwild
