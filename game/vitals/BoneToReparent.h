#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Emberwild {

// A bone that leaves its animated parent when the body goes limp (the pelvis
// of a body whose root keeps moving), keeping where it is in the world.
struct BoneToReparent {
    Engine::Ref<Engine::Transform> m_Bone;
    Engine::Ref<Engine::Transform> m_NewParent; // none: the scene root
};

} // namespace Emberwild
