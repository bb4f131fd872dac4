#pragma once
#include "game/vitals/GenericVitals.h"

namespace Emberwild {

// Health of a damageable building piece; the network messages come with damage delivery.
class PieceVitals : public GenericVitals {};

} // namespace Emberwild
