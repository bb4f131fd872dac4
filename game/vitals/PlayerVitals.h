#pragma once
// The player's vitals: health scaled by the worn armour's defense, and the
// stamina, thirst and hunger that drain and regenerate every frame.
#include "engine/core/Ref.h"
#include "game/core/PlayerEventHandler.h"
#include "game/core/SoundPlayer.h"
#include "game/vitals/EntityVitals.h"
#include "game/vitals/StatDepleter.h"
#include "game/vitals/StatRegenData.h"

namespace Emberwild {

class PlayerVitals : public EntityVitals {
public:
    Engine::Ref<PlayerEventHandler> Player; // assigned when the player is assembled; else the own hub
    float m_StaminaDepletionRate = 30.0f;   // points per second while running
    StatRegenData m_StaminaRegeneration;
    SoundPlayer m_BreathingHeavyAudio;
    // Non-positional source the heavy breathing plays on; when empty it plays on m_AudioSource.
    Engine::Ref<Engine::AudioSource> m_2DAudioSource;
    float m_BreathingHeavyDuration = 11.0f; // seconds between two bouts
    float m_JumpStaminaTake = 15.0f;
    StatDepleter m_ThirstDepletion;
    StatDepleter m_HungerDepletion;
    bool m_SleepRestoresHealth = true;
    float m_LastHeavyBreathTime = 0.0f; // game time

    // Scales data.Delta by the defense in place (healing too), then the health rules.
    bool Try_ChangeHealth(HealthEventData& data) override;
    // Adds delta to Stamina, clamped to 0..100.
    void ModifyStamina(float delta);
    // Takes the owner's health as it is (a remote copy joining late); no listener runs.
    void ChangeHealth(float health);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    PlayerEventHandler* Hub() const;
    bool TryStart_Run();
    void OnStart_Jump();
    void OnStop_Sleep();
    void UpdateStamina(PlayerEventHandler& hub);
    void UpdateHeavyBreathing(PlayerEventHandler& hub);

    mutable bool m_WrongHubReported = false;
};

} // namespace Emberwild
