/*
 * Translates named button actions into attempts on the player's hub. Some presses act at once,
 * while run, aim and attack are stored as flags that Update applies every frame. Update first
 * writes the movement and look input, then settles running, attacking and aiming, and finally
 * retries a refused uncrouch. While the inventory is open or the view is locked it writes zero
 * input and skips the rest, though button actions still reach the hub and the flags.
 */
#include "game/player/PlayerInputHandler.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"

using namespace Engine;

namespace Emberwild {
namespace {

// With no inventory controller the inventory counts as closed, so input keeps working.
bool InventoryOpen() {
    const InventoryController* inventory = InventoryController::Instance();
    return inventory && !inventory->IsClosed();
}

float Axis(const char* name) {
    const Input* input = InputSystem::Current();
    return input ? input->GetAxis(name) : 0.0f;
}

float RawAxis(const char* name) {
    const Input* input = InputSystem::Current();
    return input ? input->GetAxisRaw(name) : 0.0f;
}

} // namespace

void PlayerInputHandler::Awake() { sensitivity = PlayerPrefs::GetFloat("sensitivity", 1.0f); }

void PlayerInputHandler::SetPlayer(PlayerEventHandler* player) {
    Player = player;
    if (player) player->PlaceObject.AddListener(BindTo<void()>(this, &PlayerInputHandler::OnSucceded_PlaceObject));
}

void PlayerInputHandler::OnSucceded_PlaceObject() {
    if (Player) Player->CanShowObjectPreview.Set(false);
}

void PlayerInputHandler::Update() {
    PlayerEventHandler* hub = Player.Get();
    if (!hub) return;
    // Zeros are written rather than nothing, because the hub would otherwise keep the last input
    // and the player would go on moving behind the open screen.
    if (InventoryOpen() || hub->ViewLocked.Get()) {
        hub->MovementInput.Set(Vector2::Zero());
        hub->LookInput.Set(Vector2::Zero());
        return;
    }
    hub->MovementInput.Set({Axis("Horizontal"), Axis("Vertical")});
    hub->LookInput.Set({RawAxis("Touch X"), RawAxis("Touch Y")});
    ApplyRun(*hub);
    // Aiming is started only while attack and aim are both held. Attack without aim ends it, and
    // aim without attack leaves it as it is.
    if (attack) {
        hub->AttackContinuously.Try();
        if (aim)
            hub->Aim.TryStart();
        else
            hub->Aim.ForceStop();
    } else if (!aim && hub->Aim.Active()) {
        hub->Aim.ForceStop();
    }
    // Applied again after the attack and aim steps, so a run that ended during them is tried again
    // in the same frame.
    ApplyRun(*hub);
    if (m_UncrouchPending && hub->Crouch.Active() && hub->Crouch.TryStop()) m_UncrouchPending = false;
    // A crouch that ended some other way must drop the pending request too, or it would linger
    // with nothing left to undo.
    if (!hub->Crouch.Active()) m_UncrouchPending = false;
}

void PlayerInputHandler::ApplyRun(PlayerEventHandler& hub) {
    if (run) {
        // Running forces full forward input but keeps the sideways part: (0.3, -0.5) becomes (0.3,
        // 1).
        hub.MovementInput.Set({hub.MovementInput.Get().x, 1.0f});
        // A run can start only on the ground, but releasing the button stops it in the air as
        // well.
        if (hub.IsGrounded.Get() && !hub.Run.Active()) hub.Run.TryStart();
    } else if (hub.Run.Active()) {
        hub.Run.ForceStop();
    }
}

void PlayerInputHandler::JumpAction(bool hold) {
    if (!Player) return;
    if (hold)
        Player->Jump.TryStart();
    else
        Player->Jump.TryStop();
}

void PlayerInputHandler::CrouchAction(bool hold) {
    if (!Player) return;
    if (hold) {
        // A new press cancels an uncrouch still waiting from the previous release; otherwise
        // Update would end the new crouch.
        m_UncrouchPending = false;
        Player->Crouch.TryStart();
    } else if (Player->Crouch.Active() && !Player->Crouch.TryStop()) {
        m_UncrouchPending = true;
    }
}

void PlayerInputHandler::AttackAction(bool hold) {
    PlayerEventHandler* hub = Player.Get();
    if (!hub) return;
    if (hold) {
        hub->AttackOnce.Try();
        if (hub->CanShowObjectPreview.Get()) hub->PlaceObject.Try();
        // When this press starts SelectBuildable, the attack flag is not set, so holding the
        // button does not go on to attack continuously. A release skips this block and always
        // clears the flag.
        if (hub->SelectBuildable.TryStart()) return;
    }
    attack = hold;
}

void PlayerInputHandler::InteractAction(bool hold) {
    if (!Player) return;
    if (hold) Player->InteractOnce.Try();
    Player->InteractContinuously.Set(hold);
}

void PlayerInputHandler::InventoryAction() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    // Every state other than closed is treated as open, so the button closes the inventory from
    // any of them.
    inventory->SetState.Try(inventory->IsClosed() ? InventoryState::Normal : InventoryState::Closed);
}

void PlayerInputHandler::RotateObject() {
    if (Player) Player->RotateObject.Try();
}

void PlayerInputHandler::PlaceObject() {
    if (!Player) return;
    if (Player->CanShowObjectPreview.Get()) Player->PlaceObject.Try();
    // Runs whatever the attempt above did, so the preview is on after each press. A press with the
    // preview off therefore only shows it.
    Player->CanShowObjectPreview.Set(true);
}

void PlayerInputHandler::ExitBuildMode() {
    if (!Player) return;
    if (Player->CanShowObjectPreview.Get()) Player->CanShowObjectPreview.Set(false);
    Player->SelectBuildable.TryStart();
}

bool PlayerInputHandler::ButtonAction(const std::string& name, bool hold) {
    if (name == "Jump")
        JumpAction(hold);
    else if (name == "Run")
        RunAction(hold);
    else if (name == "Crouch")
        CrouchAction(hold);
    else if (name == "Attack")
        AttackAction(hold);
    else if (name == "Aim")
        AimAction(hold);
    else if (name == "Interact")
        InteractAction(hold);
    else if (name == "Inventory") {
        // Only the press toggles; acting on the release too would close the inventory again at
        // once. The release still returns true, since the name is known.
        if (hold) InventoryAction();
    } else if (name == "Build" || name == "Place") {
        if (hold) PlaceObject();
    } else if (name == "Rotate") {
        if (hold) RotateObject();
    } else if (name == "ExitBuild") {
        if (hold) ExitBuildMode();
    } else {
        Log::Warning("[PlayerInputHandler] - Unknown button '" + name + "'");
        return false;
    }
    return true;
}

} // namespace Emberwild
