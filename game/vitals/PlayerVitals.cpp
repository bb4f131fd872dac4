/*
 * Ties the player's statistics to what the player does and to passing time. Awake puts the filters
 * on stamina, thirst and hunger before Start hooks up running, jumping and sleep; after that,
 * Update moves stamina first, so the breathing check sees this frame's value, and then runs both
 * depleters. Access to the statistics goes through Hub(), which can return null, and the code here
 * then leaves them alone.
 */
#include "game/vitals/PlayerVitals.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"
#include "game/vitals/StatFilter.h"

namespace Emberwild {
namespace {

// Statistics that a save or a message may set directly get the same guard as health.
void GuardStat(PlayerVitals* owner, Value<float>& stat, std::uint64_t key, const char* name) {
    // The lambda keeps the name pointer and not a copy of the text, so a caller must pass a string
    // that outlives the filter, as the literals in Awake do.
    stat.SetFilter(BindTo<float(float, float)>(
        owner, key, [name](float last, float next) { return FilterStatValue(name, last, next); }));
}

} // namespace

void PlayerVitals::Awake() {
    EntityVitals::Awake();
    PlayerEventHandler* hub = Hub();
    if (!hub) return;
    GuardStat(this, hub->Stamina, 1, "stamina");
    GuardStat(this, hub->Thirst, 2, "thirst");
    GuardStat(this, hub->Hunger, 3, "hunger");
}

// Health keeps the hub's value (100, or what a save loaded), and the tryer
// was installed at creation.
void PlayerVitals::Start() {
    PlayerEventHandler* hub = Hub();
    if (!hub) return;
    hub->Run.AddStartTryer(BindTo<bool()>(this, &PlayerVitals::TryStart_Run));
    hub->Jump.AddStartListener(BindTo<void()>(this, &PlayerVitals::OnStart_Jump));
    // The flag is read once, here; changing it after Start neither adds nor removes the listener.
    if (m_SleepRestoresHealth) hub->Sleep.AddStopListener(BindTo<void()>(this, &PlayerVitals::OnStop_Sleep));
}

void PlayerVitals::Update() {
    GenericVitals::Update();
    PlayerEventHandler* hub = Hub();
    // The base update has already run for a copy owned elsewhere; draining its statistics is left
    // to its owner.
    if (!hub || !IsOwnedLocally()) return;
    UpdateStamina(*hub);
    UpdateHeavyBreathing(*hub);
    m_ThirstDepletion.Update(hub->Thirst, hub->ChangeHealth, DamageType::Thirst);
    m_HungerDepletion.Update(hub->Hunger, hub->ChangeHealth, DamageType::Hunger);
}

bool PlayerVitals::Try_ChangeHealth(HealthEventData& data) {
    if (PlayerEventHandler* hub = Hub()) {
        // Above 100 defense would turn damage into healing; computed in double
        // so that 50 gives exactly one half.
        const double factor = std::clamp(1.0 - hub->Defense.Get() / 100.0, 0.0, 1.0);
        // Written back into data so that the base rules see the reduced amount: defense 25 turns
        // -40 into -30. A negative defense is clamped to factor 1 and adds no damage.
        data.Delta = static_cast<float>(data.Delta * factor);
    }
    return GenericVitals::Try_ChangeHealth(data);
}

void PlayerVitals::ModifyStamina(float delta) {
    // Clamped before Set, so ordinary overspending does not reach the filter as an out-of-range
    // value: 10 stamina less a jump of 15 becomes 0, not -5.
    if (PlayerEventHandler* hub = Hub()) hub->Stamina.Set(std::clamp(hub->Stamina.Get() + delta, 0.0f, 100.0f));
}

void PlayerVitals::ChangeHealth(float health) {
    if (PlayerEventHandler* hub = Hub()) hub->Health.SetAndDontUpdate(health);
}

PlayerEventHandler* PlayerVitals::Hub() const {
    if (Player) return Player.Get();
    EntityEventHandler* entity = Entity();
    auto* hub = dynamic_cast<PlayerEventHandler*>(entity);
    // Hub() runs several times a frame, so the flag, mutable because this method is const, limits
    // the warning to one. An entity hub that is simply absent is not reported.
    if (entity && !hub && !m_WrongHubReported) {
        Engine::Log::Warning("[PlayerVitals] - The hub of '" + gameObject().name() +
                             "' is not a PlayerEventHandler; stamina, thirst and hunger stay untouched.");
        m_WrongHubReported = true;
    }
    return hub;
}

// Asked on every run start: even a refusal pushes stamina regeneration back.
bool PlayerVitals::TryStart_Run() {
    m_StaminaRegeneration.Pause();
    PlayerEventHandler* hub = Hub();
    return hub && hub->Stamina.Get() > 0.0f;
}

void PlayerVitals::OnStart_Jump() { ModifyStamina(-m_JumpStaminaTake); }

void PlayerVitals::OnStop_Sleep() {
    if (PlayerEventHandler* hub = Hub()) hub->ChangeHealth.Try(HealthEventData(100.0f, DamageType::Generic));
}

void PlayerVitals::UpdateStamina(PlayerEventHandler& hub) {
    const float deltaTime = Engine::Time::deltaTime();
    if (hub.Run.Active()) {
        // Renewed each running frame, so the wait counts from the last of them: 2 seconds by
        // default.
        m_StaminaRegeneration.Pause();
        ModifyStamina(-m_StaminaDepletionRate * deltaTime);
    } else if (m_StaminaRegeneration.CanRegenerate() && hub.Stamina.Get() < 100.0f) {
        ModifyStamina(m_StaminaRegeneration.m_Speed * deltaTime);
    }
}

void PlayerVitals::UpdateHeavyBreathing(PlayerEventHandler& hub) {
    const float now = Engine::Time::time();
    const bool regenerating = m_StaminaRegeneration.Enabled() && !m_StaminaRegeneration.IsPaused();
    // The exact comparison with 0 works because ModifyStamina clamps to exactly 0. With the
    // default 11 seconds, a bout at time 20 holds back the next until after 31.
    if (regenerating || hub.Stamina.Get() != 0.0f || now - m_LastHeavyBreathTime <= m_BreathingHeavyDuration) return;
    m_LastHeavyBreathTime = now;
    Engine::AudioSource* source = m_2DAudioSource ? m_2DAudioSource.Get() : m_AudioSource.Get();
    m_BreathingHeavyAudio.Play2D(ItemSelectionMethod::RandomlyButExcludeLast, source);
}

} // namespace Emberwild
