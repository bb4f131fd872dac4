/*
 * Fills one row of the players list and hands a press on its kick button back to the list,
 * together with the player stored here. The button is shown only if a client exists, the local
 * player is the master and the row belongs to someone else. The list tests these conditions again
 * before it kicks.
 */
#include "game/multiplayer/gui/PlayerEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/gui/PlayersList.h"

namespace Emberwild {

void PlayerEntry::Populate(PlayersList* m, const Net::Player& p) {
    if (nick) nick->text = Engine::RichText::Escape(p.nickname);
    manager = m;
    player = p;
    const Net::NetworkClient* client = NetworkService::Client();
    const bool show = client && client->IsMasterClient() && p.actor != client->LocalActor();
    if (kick) kick->SetActive(show);
    // Bound per row: a template's listener would call the template's entry.
    if (Engine::Button* button = kick ? kick->GetComponent<Engine::Button>() : nullptr)
        button->onClick.AddListener(this, &PlayerEntry::Kick);
}

void PlayerEntry::Kick() {
    if (manager) manager->KickPlayer(player);
}

bool PlayerEntry::kickShown() const { return kick && kick->activeSelf(); }

} // namespace Emberwild
