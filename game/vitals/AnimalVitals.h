#pragma once
#include "game/vitals/EntityVitals.h"

namespace Emberwild {

// Vitals of animals and cannibals; the network messages come with damage delivery.
class AnimalVitals : public EntityVitals {};

} // namespace Emberwild
