/*
 * Sets hunger once the time since the last meal exceeds the limit and republishes it on each
 * update. A new meal time alone does not clear it; that takes SetIsHungry.
 */
#include "game/ai/brain/EntityVitals.h"

#include "engine/core/Time.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI {

void EntityVitals::Update(AIBrain& brain) {
    if (!m_IsHungry && Engine::Time::time() - m_LastTimeFed > m_HungerRegenerationTime) m_IsHungry = true;
    StateData::OverrideValue("Is Hungry", m_IsHungry, brain.State());
    if (AIEventHandler* hub = brain.AI()) {
        hub->IsHungry.Set(m_IsHungry);
        hub->LastFedTime.Set(m_LastTimeFed);
    }
}

} // namespace Emberwild::AI
