#include "game/player/fp/FPTool.h"

#include "engine/core/GameObject.h"
#include "game/world/MineableObject.h"
#include "game/world/RaycastData.h"

namespace Emberwild {

void FPTool::On_Hit() {
    // What the ray meets may be gone once the melee hit has run (a felled
    // tree): take the target first.
    const RaycastData* data = HitInReach();
    Engine::Ref<MineableObject> mineable = data ? data->HitObject()->GetComponent<MineableObject>() : nullptr;
    FPMelee::On_Hit();
    if (mineable) mineable->OnToolHit(m_ToolPurposes, m_DamagePerHit, m_Efficiency);
}

} // namespace Emberwild
