#pragma once
// Where players appear when they have no saved position and no sleeping bag.
#include "engine/core/Component.h"

namespace Emberwild {

class SpawnPoint : public Engine::Component {
public:
    float SpawnRadius = 1.0f; // horizontal distance from the marker
};

} // namespace Emberwild
