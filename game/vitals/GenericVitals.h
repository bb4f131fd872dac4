#pragma once
// Health of anything that can be hurt. The component is the single tryer of
// its hub's ChangeHealth, so every damage or healing request passes the rules
// here before Health moves. The health ceiling is the constant 100;
// m_MaxHealth only gives the starting health of entities other than players.
#include "engine/core/Ref.h"
#include "game/core/EntityBehaviour.h"
#include "game/core/HealthEventData.h"
#include "game/vitals/StatRegenData.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class GenericVitals : public EntityBehaviour {
public:
    static constexpr float HealthCeiling = 100.0f;

    float m_MaxHealth = 100.0f;
    StatRegenData m_HealthRegeneration;
    float m_Resistance = 0.1f;                      // 0..1, share of damage removed
    Engine::Ref<Engine::AudioSource> m_AudioSource; // the entity's own source for its sounds

    // Refuses at 0 health and healing at full health; scales damage by the
    // resistance (without touching data.Delta) and pauses regeneration after damage.
    virtual bool Try_ChangeHealth(HealthEventData& data);

    // Whether this copy of the entity simulates it. Remote copies mirror the
    // owner's health through network messages and must not regenerate,
    // drain or starve on their own; the room play sets this.
    bool IsOwnedLocally() const { return m_OwnedLocally; }
    void SetOwnedLocally(bool owned) { m_OwnedLocally = owned; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    // Installs Try_ChangeHealth as the tryer of the hub's ChangeHealth.
    void RegisterTryer(EntityEventHandler& hub);
    void RegenerateHealth(EntityEventHandler& hub);

private:
    bool m_OwnedLocally = true;
};

} // namespace Emberwild
