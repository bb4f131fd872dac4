#pragma once
// Passes the running state to the camera's animator.
#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Animator;
}

namespace Emberwild {

class CameraAnimator : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Animator> m_Animator;

protected:
    void Start() override;
};

} // namespace Emberwild
