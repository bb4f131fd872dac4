#pragma once
// The only component that turns controls into hub traffic: it writes the
// movement and look input every frame and tries the hub's activities and
// attempts when the on-screen buttons are pressed and released.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Emberwild {

class PlayerEventHandler;

class PlayerInputHandler : public Engine::Component {
public:
    Engine::Ref<PlayerEventHandler> Player;
    bool m_ShowControls = true;
    bool attack = false;
    bool aim = false;
    bool run = false;
    float sensitivity = 1.0f; // the "sensitivity" preference, 1 when absent

    void SetPlayer(PlayerEventHandler* player);

    void JumpAction(bool hold);
    void RunAction(bool hold) { run = hold; }
    void CrouchAction(bool hold);
    void AttackAction(bool hold);
    void AimAction(bool hold) { aim = hold; }
    void InteractAction(bool hold);
    void InventoryAction();
    void RotateObject();
    void PlaceObject();
    void ExitBuildMode();

    // The on-screen button names the driver and the widgets use.
    // Unknown names are logged and ignored.
    bool ButtonAction(const std::string& name, bool hold);

protected:
    void Awake() override;
    void Update() override;

private:
    void OnSucceded_PlaceObject();
    void ApplyRun(PlayerEventHandler& hub);
    // A crouch release refused (toggle interval, low ceiling) is tried
    // again every frame while the button stays up.
    bool m_UncrouchPending = false;
};

} // namespace Emberwild
