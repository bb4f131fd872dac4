/*
 * Checks the day clock, the lamps that follow it and the fade of a fire light. The clock tests set
 * a time as a fraction of the day, 0 for midnight and 0.5 for noon, and read back the hour, state,
 * label or light directions. The lamp tests turn the clock between day and night and mix in
 * switches by a player. Lights and lamps respond to a new time while a frame runs, so those tests
 * step one between setting the time and checking.
 */
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/util/Random.h"
#include "game/world/Firelight.h"
#include "game/core/PlayerEventHandler.h"
#include "game/world/Lamp.h"
#include "tests/game/world/DayNightFixture.h"

namespace Emberwild::Testing {
namespace {

using Clock = DayNightTest;

// 0.25 and 0.75 are 06:00 and 18:00. Their neighbours 0.2501 and 0.7499 are already day, which
// pins both bounds to the night.
TEST_F(Clock, NightRunsFromSixInTheEveningToSixInTheMorningBothIncluded) {
    const struct {
        float t;
        TimeOfDayState state;
    } cases[] = {{0.0f, TimeOfDayState::Night}, {0.25f, TimeOfDayState::Night}, {0.2501f, TimeOfDayState::Day},
                 {0.5f, TimeOfDayState::Day},   {0.7499f, TimeOfDayState::Day}, {0.75f, TimeOfDayState::Night},
                 {0.99f, TimeOfDayState::Night}};
    for (const auto& c : cases) EXPECT_EQ(TimeOfDay::StateAt(c.t), c.state) << c.t;
}

TEST_F(Clock, TheSetterKeepsTheFractionAndCleansWhatCannotBeATime) {
    MakeClock();
    // 1.02 wraps to 0.02, about half past midnight, and -0.25 wraps up to 0.75, or 18:00. NaN
    // falls back to 0, while infinity ends at the top of the range and still reports hour 23, so
    // the hour does not reach 24.
    const struct {
        float in, out;
        int hour;
    } cases[] = {{1.02f, 0.02f, 0},
                 {0.5f, 0.5f, 12},
                 {-0.25f, 0.75f, 18},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
                 {std::numeric_limits<float>::infinity(), 1.0f, 23},
                 {0.999f, 0.999f, 23}};
    for (const auto& c : cases) {
        clock->SetNormalizedTime(c.in);
        EXPECT_NEAR(clock->NormalizedTime(), c.out, 1e-5f) << c.in;
        EXPECT_EQ(clock->CurrentHour(), c.hour) << c.in;
    }
    clock->SetDayDuration(0);
    clock->SetNormalizedTime(0.5f);
    // With a duration of zero the advance per frame would divide by zero; a second of frames lets
    // a NaN or infinity show up.
    Frame(60, 1.0 / 60.0);
    EXPECT_TRUE(std::isfinite(clock->NormalizedTime())) << "a zero day duration is kept at one second";
}

TEST_F(Clock, ANewGameStartsAtTenAndARestartResumesTheSavedClock) {
    MakeClock();
    EXPECT_NEAR(Hour(), 10.0f, 0.01f);
    EXPECT_TRUE(clock->State.Is(TimeOfDayState::Day));
    Frame(6 * 60); // past one save interval
    const float saved = Engine::PlayerPrefs::GetFloat(TimeOfDay::kSaveKey);
    // Six seconds have run but the save happened at five: 5 x 24 / 900 is 0.133 h after ten. A
    // save at six seconds would be 0.16 h, outside the tolerance.
    EXPECT_NEAR(saved * 24.0f, 10.0f + 5.0f * 24.0f / 900.0f, 0.01f);
    Engine::Object::Destroy(&clock->gameObject());
    // Lets the destruction take effect before a second clock is made.
    Frame();
    MakeClock();
    // One second of play is 1/900, about 0.0011, so this tolerance tells the saved time from the
    // later time at which the old clock stood.
    EXPECT_NEAR(clock->NormalizedTime(), saved, 1e-4f);
}

TEST_F(Clock, AStoredNotANumberStartsAtMidnightAndTheStateFollowsTheClock) {
    Engine::PlayerPrefs::SetFloat(TimeOfDay::kSaveKey, std::numeric_limits<float>::quiet_NaN());
    clock = nullptr;
    // The default hour leaves the stored value alone, so the NaN reaches the clock.
    MakeClock();
    EXPECT_NEAR(clock->NormalizedTime(), 0.0f, 1e-4f);
    EXPECT_TRUE(clock->State.Is(TimeOfDayState::Night));
    int changes = 0;
    // Added after the first frame, so the state set at the start is not counted.
    clock->State.AddChangeListener(Delegate<void()>(DelegateKey{this, 1}, [&] { ++changes; }));
    clock->SetNormalizedTime(0.2499f);
    // From 0.2499 to 0.25 is 0.0001 of a day, or 0.09 s, and the 0.67 s stepped here goes well
    // past it.
    Frame(40); // 40/60 s of a 900 s day passes 06:00
    EXPECT_TRUE(clock->State.Is(TimeOfDayState::Day));
    EXPECT_EQ(changes, 1);
}

// The hour stays on the 24-hour scale beside the suffix: 0.99 x 24 is 23.76, which is cut to 23.
TEST_F(Clock, TheOverlaySaysPMFromNoonToMidnight) {
    MakeClock(0.0f, true);
    const struct {
        float t;
        const char* label;
    } cases[] = {{0.0f, "Time: 0 AM"}, {0.49f, "Time: 11 AM"}, {0.5f, "Time: 12 PM"}, {0.99f, "Time: 23 PM"}};
    for (const auto& c : cases) {
        clock->SetNormalizedTime(c.t);
        EXPECT_EQ(clock->TimeLabel(), c.label) << c.t;
    }
}

TEST_F(Clock, WithoutSunOrMoonTheClockStopsWithAnError) {
    // Built by hand because MakeClock assigns both lights.
    TimeOfDay* lone = Engine::GameObject::Create("Clock")->AddComponent<TimeOfDay>();
    Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The moon or sun are not assigned in the inspector! please "
                                                      "assign them and restart the game."));
    EXPECT_FALSE(lone->enabled());
}

// The clock is stopped because a single running frame turns the sun by about 0.00012 radians, more
// than the tolerance. Forward is the way the light shines, so -1 at noon is straight down and the
// moon's +1 puts it opposite. The fixture's curve is 0 at six, which switches the sun off, and 1
// at noon.
TEST_F(Clock, TheSunStandsAtTheHorizonAtSixAndOverheadAtNoon) {
    MakeClock(6.0f, true);
    EXPECT_NEAR(clock->m_Sun->transform().forward().y, 0.0f, 1e-4f);
    EXPECT_FALSE(clock->m_Sun->enabled()) << "no intensity at the horizon";
    clock->SetNormalizedTime(0.5f);
    Frame();
    EXPECT_NEAR(clock->m_Sun->transform().forward().y, -1.0f, 1e-4f);
    EXPECT_NEAR(clock->m_Moon->transform().forward().y, 1.0f, 1e-4f);
    EXPECT_TRUE(clock->m_Sun->enabled());
}

class Lamps : public DayNightTest {
protected:
    // The light starts off and the settings are made before the lamp's first frame, so a lit lamp
    // later is the work of the lamp itself.
    Lamp* MakeLamp(Lamp::Mode mode) {
        Engine::GameObject* object = Engine::GameObject::Create("Lamp");
        Lamp* lamp = object->AddComponent<Lamp>();
        lamp->m_Mode = mode;
        Engine::Light* light = Engine::GameObject::Create("Light", &object->transform())->AddComponent<Engine::Light>();
        light->SetEnabled(false);
        lamp->m_Light = light;
        lamp->m_AudioSource = object->AddComponent<Engine::AudioSource>();
        lamp->m_ToggleAudio.m_Sounds = {Engine::AudioClip::Tone("a", 900, 0.02f),
                                        Engine::AudioClip::Tone("b", 700, 0.02f)};
        return lamp;
    }
    void Turn(float hour) {
        clock->SetNormalizedTime(hour / 24.0f);
        Frame();
    }
    // Stands in for whichever player switches a lamp, since OnInteract needs a hub.
    PlayerEventHandler& nobody = *Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
};

TEST_F(Lamps, EachModeFollowsTheClockAndThePlayersAsItShould) {
    MakeClock(20.0f);
    Lamp* both = MakeLamp(Lamp::Mode::Both);
    Lamp* dependent = MakeLamp(Lamp::Mode::TimeOfDay_Dependent);
    Lamp* manual = MakeLamp(Lamp::Mode::Manual);
    Frame();
    EXPECT_TRUE(both->State());
    EXPECT_TRUE(dependent->State());
    EXPECT_TRUE(manual->State()) << "a manual lamp is set from the clock once";
    EXPECT_EQ(both->InteractionPrompt(), "Turn <color=red>OFF</color>");
    dependent->OnInteract(nobody);
    EXPECT_FALSE(dependent->State()) << "players can switch any lamp";
    Turn(9.0f);
    EXPECT_FALSE(both->State());
    EXPECT_FALSE(dependent->State());
    EXPECT_TRUE(manual->State()) << "only players switch a manual lamp after its start";
    EXPECT_EQ(both->InteractionPrompt(), "Turn <color=yellow>ON</color>");
    // The player turns the lamp on by day. Nightfall must then set it on; flipping it would leave
    // it off.
    dependent->OnInteract(nobody);
    Turn(19.0f);
    EXPECT_TRUE(dependent->State()) << "the next change of the clock overrides the player";
}

// At 20:00 the first frame lights the lamp. If that clicked, lamps would sound whenever a world
// starts at night.
TEST_F(Lamps, TheFirstStateIsSilentAndASwitchClicks) {
    MakeClock(20.0f);
    Lamp* lamp = MakeLamp(Lamp::Mode::Both);
    Frame();
    EXPECT_FALSE(lamp->m_AudioSource->isPlaying());
    lamp->OnInteract(nobody);
    EXPECT_TRUE(lamp->m_AudioSource->isPlaying());
}

TEST_F(Lamps, ALampWithoutALightOnlyLogs) {
    MakeClock(20.0f);
    Lamp* lamp = MakeLamp(Lamp::Mode::Both);
    lamp->m_Light = nullptr;
    Frame();
    lamp->OnInteract(nobody);
    // One error comes from the first frame and one from the interaction, and the state stays off
    // although it is night.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "No Light component assigned to this Lamp!"), 2);
    EXPECT_FALSE(lamp->State());
}

TEST_F(Clock, AFireLightFadesInFlickersAndRestartsItsFadeFromWhereItIs) {
    Engine::Random::InitState(3);
    Engine::GameObject* fire = Engine::GameObject::Create("Fire");
    Firelight* firelight = fire->AddComponent<Firelight>();
    Engine::Light* light = fire->AddComponent<Engine::Light>();
    light->intensity = 0.0f;
    light->range = 0.0f;
    firelight->m_Light = light;
    firelight->Toggle(true);
    // 15 frames are 0.25 s, half of the fade from 0 to 1.
    Frame(15); // a quarter second of the half-second fade
    EXPECT_NEAR(light->intensity, 0.5f, 0.05f);
    firelight->Toggle(false);
    EXPECT_TRUE(firelight->IsInTransition());
    // Six frames are 0.1 s, and the light falls by 0.2, the same rate as the fade in. A fade that
    // first jumped to full would read 0.8 here.
    Frame(6);
    EXPECT_NEAR(light->intensity, 0.3f, 0.05f) << "the fade out starts from the current 0.5";
    firelight->Toggle(true);
    // Forty frames are 0.67 s, longer than a whole fade, so the light is burning when it is
    // checked.
    Frame(40);
    EXPECT_FALSE(firelight->IsInTransition());
    EXPECT_FLOAT_EQ(light->range, 2.0f);
    EXPECT_GE(light->intensity, 1.0f) << "burning flickers above the base intensity";
    EXPECT_LE(light->intensity, 2.0f);
}

} // namespace
} // namespace Emberwild::Testing
