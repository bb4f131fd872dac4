/*
 * Turns the confirm press into a join request: a room without the "PW" property is joined
 * directly, otherwise the typed text is digested and sent along. InitWindow has to run first,
 * since EnterToRoom acts on the room stored there. An empty entry and a call to WrongPassword end
 * in the same flash of the field.
 */
#include "game/multiplayer/gui/LobbyPasswordPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "game/multiplayer/gui/FieldError.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "net/auth/PasswordDigest.h"

using namespace Engine;

namespace Emberwild {

std::string LobbyPasswordPanel::Md5Sum(const std::string& text) { return Net::PasswordDigest::Of(text); }

void LobbyPasswordPanel::InitWindow(const Net::RoomInfo& room) {
    if (passwordField) passwordField->SetTextWithoutNotify("");
    selectedRoom = room;
}

void LobbyPasswordPanel::EnterToRoom() {
    if (!lobbyManager) return;
    const std::string typed = passwordField ? passwordField->text() : std::string{};
    if (!selectedRoom.lobbyProperties.contains("PW")) {
        lobbyManager->JoinRoom(selectedRoom);
        return;
    }
    if (typed.empty()) { // an empty entry can never be right, so it is never sent
        Flash();
        return;
    }
    lobbyManager->JoinRoom(selectedRoom, Md5Sum(typed));
}

void LobbyPasswordPanel::WrongPassword(const std::string& room) {
    Log::Info("[LobbyPasswordPanel] - Wrong password for room '" + room + "'");
    Flash();
}

void LobbyPasswordPanel::Flash() {
    // One flash at a time: the flag is raised before the routine starts and is passed to it, so
    // calls made while it is true do nothing.
    if (inputAnimated) return;
    inputAnimated = true;
    StartRoutine(FieldError(passwordField, inputAnimated));
}

} // namespace Emberwild
