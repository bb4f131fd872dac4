#pragma once
// A tree to fell; its manager hides the painted tree and tells the others.
#include "game/world/MineableObject.h"

namespace Emberwild {

class MineableTree : public MineableObject {};

} // namespace Emberwild
