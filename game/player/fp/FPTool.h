#pragma once
// A melee weapon that also gathers: axes cut wood, pickaxes break rocks.
#include <vector>

#include "game/core/ToolPurpose.h"
#include "game/player/fp/FPMelee.h"

namespace Emberwild {

class FPTool : public FPMelee {
public:
    std::vector<ToolPurpose> m_ToolPurposes;
    float m_Efficiency = 0.5f; // loot amount factor

    void On_Hit() override;
};

} // namespace Emberwild
