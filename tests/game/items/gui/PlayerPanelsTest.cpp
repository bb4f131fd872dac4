/*
 * Checks the panels that show the player's state: defense text, equipment figure, vitals bars,
 * damage flash with its arrow, and the fade at death. Most tests change a slot or a hub value and
 * read what the panel then displays. The fixture adds a recording armor wearer and the player's
 * stats to the panel fixture's player, and binds both before the test body runs. Angle calculation
 * and the absent image are tested without that fixture. Several tests bind late or twice on
 * purpose, because a panel has to draw current values when bound and must not react double.
 */
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"
#include "game/player/PlayerStats.h"
#include "tests/game/items/gui/PanelFixture.h"

namespace Emberwild::Testing {
namespace {

// Counts what the equipment display tells the character.
class RecordingWearer : public Engine::Component, public GUISystem::ArmorWearer {
public:
    std::vector<bool> worn = std::vector<bool>(12, false);
    std::vector<std::pair<int, bool>> calls;
    // Records the call even if the flag already had that value, so a needless repeat shows up as a
    // longer list. The index must be within the 12 flags.
    void EquipArmor(int index, bool flag) override {
        calls.emplace_back(index, flag);
        worn[static_cast<std::size_t>(index)] = flag;
    }
    bool IsWorn(int index) const override { return worn[static_cast<std::size_t>(index)]; }
};

// The added components are member initialisers; they work because the base fixture, with its
// player object, is constructed first.
class PlayerPanelsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Index 11 is the flag that is on while the torso is bare, so it starts on to match a
        // figure that wears nothing.
        wearer->worn.back() = true;
        screen.Character->playerManager = wearer;
        stats->SetPlayer();
        screen.Stats->SetPlayer();
    }
    RecordingWearer* wearer = playerObject->AddComponent<RecordingWearer>();
    PlayerStats* stats = playerObject->AddComponent<PlayerStats>();
};

TEST_F(PlayerPanelsTest, WornPiecesAddUpToTheDefenseShownInPercent) {
    EXPECT_EQ(screen.Stats->m_DefenseText->text, "0%"); // drawn when bound, not only on change
    Put("Torso", 0, "Leather Jacket", 1);
    Put("Head", 0, "Iron Helmet", 1);
    EXPECT_EQ(hub->Defense.Get(), 27);
    // 12 from the jacket and 15 from the helmet; taking the jacket off leaves 15.
    EXPECT_EQ(screen.Stats->m_DefenseText->text, "27%");
    HolderOf("Torso", 0).SetItem(nullptr);
    EXPECT_EQ(screen.Stats->m_DefenseText->text, "15%");
    stats->SetPlayer(); // a second binding counts once
    stats->SetDefense(40);
    EXPECT_EQ(screen.Stats->m_DefenseText->text, "40%");
}

TEST_F(PlayerPanelsTest, ARemoteCopysStatsLeaveTheLocalDefenseAlone) {
    Engine::GameObject* other = Engine::GameObject::Create("Remote Player");
    PlayerEventHandler* remote = other->AddComponent<PlayerEventHandler>();
    // This copy binds its stats as well, although the local player is still the fixture's hub. The
    // jacket must count for that hub alone, giving 12 there and 0 here.
    other->AddComponent<PlayerStats>()->SetPlayer();
    Frame();
    Put("Torso", 0, "Leather Jacket", 1);
    EXPECT_EQ(remote->Defense.Get(), 0);
    EXPECT_EQ(hub->Defense.Get(), 12);
}

TEST_F(PlayerPanelsTest, TheFigureWearsPiecesHidesUnderwearAndTellsOnlyChangedFlags) {
    Put("Torso", 0, "Leather Jacket", 1);
    EXPECT_EQ(screen.Character->ShownPieces(), std::vector<std::string>{"Leather Jacket"});
    EXPECT_FALSE(screen.Character->UnderwearShown());
    // Taken after the jacket is on, so that the calls made by dressing are part of the comparison.
    const auto wornCalls = wearer->calls;
    std::shared_ptr<ItemProperty::Value> durability;
    HolderOf("Torso", 0).CurrentItem()->FindPropertyValue("Durability", durability);
    const std::size_t plays = audio.playLog().size();
    // Ten changes from 119 down to 110, each announced like any other change of the slot. The
    // figure has to notice that the piece is the same and neither dress again nor play the sound.
    for (int tick = 0; tick < 10; ++tick) // armour wear: the same piece, worn less
        durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(119.0f - tick, 120), true);
    EXPECT_EQ(wearer->calls, wornCalls);
    EXPECT_EQ(audio.playLog().size(), plays); // no equip sound for wear
    HolderOf("Torso", 0).SetItem(nullptr);
    EXPECT_TRUE(screen.Character->UnderwearShown());
    EXPECT_TRUE(wearer->worn[11]);
}

TEST_F(PlayerPanelsTest, VitalsBarsFillFromTheStartAndFollowEveryValue) {
    auto* vitals = Engine::GameObject::Create("Vitals")->AddComponent<GUISystem::PlayerVitalsGUI>();
    Engine::Image* bars[4];
    for (auto*& bar : bars) bar = Engine::GameObject::Create("Bar")->AddComponent<Engine::Image>();
    vitals->m_HealthBar = bars[0];
    vitals->m_StaminaBar = bars[1];
    vitals->m_ThirstBar = bars[2];
    vitals->m_HungerBar = bars[3];
    // Set before the binding, so the bar can reach 0.4 only if SetPlayer draws the values it
    // finds. The other three are set afterwards and test the updates.
    hub->Thirst.Set(40);
    vitals->SetPlayer();
    EXPECT_FLOAT_EQ(bars[2]->fillAmount(), 0.4f);
    hub->Health.Set(25);
    hub->Hunger.Set(10);
    hub->Stamina.Set(50);
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bars[3]->fillAmount(), 0.1f);
}

TEST(DamageGUIAngle, TheArrowTurnsCounterClockwiseTowardsTheHitAndHidesWhenFlat) {
    struct Case {
        Engine::Vector3 toHit;
        std::optional<float> degrees;
    };
    const Engine::Vector3 ahead{0, 0, 1};
    // The view is along +z, so a hit at -x lies to the left and gives 90, and one at +x gives -90.
    // Height is ignored, as in {3, 5, 0}. A hit straight above has no horizontal direction, so
    // there is no angle.
    for (const Case& c : {Case{{-3, 0, 0}, 90.0f}, Case{{3, 5, 0}, -90.0f}, Case{{0, -1, 2}, 0.0f},
                          Case{{0, 0, -1}, 180.0f}, Case{{0, 4, 0}, std::nullopt}}) {
        const std::optional<float> angle = GUISystem::DamageGUI::HitAngle(ahead, c.toHit);
        ASSERT_EQ(angle.has_value(), c.degrees.has_value());
        if (angle) {
            // The remainder folds the difference into -180 to 180, so a full turn between the two
            // numbers counts as none.
            EXPECT_NEAR(std::remainder(*angle - *c.degrees, 360.0f), 0.0f, 1e-3f); // 180 and -180 alike
        }
    }
    EXPECT_FALSE(GUISystem::DamageGUI::HitAngle({0, 1, 0}, {1, 0, 0}).has_value()); // looking straight down
}

TEST_F(PlayerPanelsTest, AHitFlashesAsStrongAsItIsAndPointsOnlyWhenItHasAPoint) {
    Engine::GameObject* screenObject = Engine::GameObject::Create("Damage");
    auto* damage = screenObject->AddComponent<GUISystem::DamageGUI>();
    damage->m_BloodScreenFader.m_Image = Engine::GameObject::Create("Blood")->AddComponent<Engine::Image>();
    damage->m_BloodScreenFader.m_Image->color.a = 0;
    Engine::GameObject* arrow = Engine::GameObject::Create("Arrow");
    damage->m_IndicatorRT = arrow->AddComponent<Engine::RectTransform>();
    damage->m_IndicatorFader.m_Image = arrow->AddComponent<Engine::Image>();
    damage->SetPlayer();
    // The arrow's angle is measured from this direction, so it is fixed before the first hit.
    hub->LookDirection.Set({0, 0, 1});
    hub->ChangeHealth.Try(HealthEventData(-30, DamageType::Hunger)); // starvation: no point
    Frame(10);                                                       // risen, and resting at the target
    // The strength is the damage as a share of 100, so a hit of 30 rests at an alpha of 0.3.
    EXPECT_NEAR(damage->m_BloodScreenFader.m_Image->color.a, 0.3f, 1e-4f);
    EXPECT_FALSE(damage->m_IndicatorFader.Fading);
    hub->ChangeHealth.Try(HealthEventData(-10, nullptr, {-5, 0, 0}, {1, 0, 0}, 0, DamageType::Generic));
    Frame();
    EXPECT_TRUE(damage->IndicatorShown());
    EXPECT_NEAR(damage->IndicatorAngle(), 90.0f, 1e-3f);
    // The arrow sits 128 units from the centre, on the side it points to; a turn of 90 degrees
    // puts all of that on negative x.
    EXPECT_NEAR(damage->m_IndicatorRT->layout.anchoredPosition.x, -128.0f, 1e-3f); // left of the centre
    // A blow placed on the body's centre points against its travel: from the right here.
    hub->ChangeHealth.Try(HealthEventData(-10, nullptr, hub->transform().position() + Engine::Vector3{0, 1, 0},
                                          {-1, 0, 0}, 0, DamageType::Generic));
    Frame();
    // The blow travels towards -x, so it came from +x, which is to the right of a player looking
    // along +z.
    EXPECT_NEAR(damage->IndicatorAngle(), -90.0f, 1e-3f);
}

TEST(ImageFaderMissing, AFadeWithoutAnImageIsAnError) {
    Engine::HeadlessLoop loop;
    Engine::LogCapture log;
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<PlayerEventHandler>();
    GUISystem::ImageFader fader;
    // Without an image the cycle must not start at all: one error is logged and Fading stays
    // false.
    fader.DoFadeCycle(*owner, 0.5f);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"[ImageFader] - The image to fade is not assigned!"});
    EXPECT_FALSE(fader.Fading);
}

TEST_F(PlayerPanelsTest, TheFaderDarkensAndSilencesAtDeathAndRestoresTheSoundWhenItGoes) {
    auto* fader = Engine::GameObject::Create("Fader")->AddComponent<GUISystem::ScreenFader>();
    fader->m_Image = Engine::GameObject::Create("Black")->AddComponent<Engine::Image>();
    fader->m_Image->color.a = 0;
    fader->SetPlayer();
    fader->SetPlayer(); // bound once
    hub->Death.Send();
    loop.StepSeconds(1.0, 0.1); // 0.3 a second (the first step runs when the fade starts)
    // Ten steps of 0.1 s at 0.3 a second give 0.3. The tolerance is just over one step, 0.03, to
    // allow for when the first step runs.
    EXPECT_NEAR(fader->m_Image->color.a, 0.3f, 0.031f);
    // The volume is the exact complement of the darkness: at an alpha of 0.3 it is 0.7.
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 1.0f - fader->m_Image->color.a);
    const float dark = fader->m_Image->color.a;
    hub->Respawn.Send();
    loop.StepSeconds(0.5, 0.1);
    // It brightens at the same rate it darkened: 0.5 s x 0.3 = 0.15 less.
    EXPECT_NEAR(fader->m_Image->color.a, dark - 0.15f, 0.031f);
    hub->Death.Send();
    loop.StepSeconds(0.5, 0.1);
    Engine::Object::Destroy(&fader->gameObject()); // the map goes while it is dark
    Frame();
    // The listener's volume is global and outlives the fader. Unless the fader resets it when
    // destroyed, the sound would stay low with nothing left to raise it.
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
}

} // namespace
} // namespace Emberwild::Testing
