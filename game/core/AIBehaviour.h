#pragma once
#include "game/core/AIEventHandler.h"
#include "game/core/EntityBehaviour.h"
#include "game/core/HubLookup.h"

namespace Emberwild {

// Base of the creatures' components: cached access to the creature hub.
class AIBehaviour : public EntityBehaviour {
public:
    AIEventHandler* AI() const { return LookUpHub(*this, m_AI, m_AIMissReported, "AIEventHandler"); }

protected:
    AIBehaviour() = default;
    AIBehaviour(const AIBehaviour& other) : EntityBehaviour(other) {}

private:
    mutable Engine::Ref<AIEventHandler> m_AI;
    mutable bool m_AIMissReported = false;
};

} // namespace Emberwild
