/*
 * Assembles the state of the running game into one JSON text and writes it to a file.
 * BuildStateJson starts with the scene, the local player and the log, then lets the other report
 * modules add their sections to the same object. PlayerState works the same way for the player,
 * combining values read from the event handler with pieces added by the item, building and combat
 * reports. WriteStateFile passes its log entries on to that build and is the step that touches the
 * disk.
 */
#include "apps/emberwild/StateReport.h"

#include "apps/emberwild/CombatState.h"
#include "apps/emberwild/HudReport.h"
#include "apps/emberwild/ItemReport.h"
#include "apps/emberwild/OnlineReport.h"
#include "apps/emberwild/StationReport.h"
#include "apps/emberwild/RoomState.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "apps/emberwild/SaveReport.h"
#include "apps/emberwild/WorldState.h"
#include "apps/emberwild/BuildingReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/items/gui/Hotbar.h"
#include "game/player/MouseLook.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Vec(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

json Activities(const PlayerEventHandler& hub) {
    // Pairs each reported name with the activity it stands for; an activity missing from this
    // table never shows up in the list.
    const std::pair<const char*, const Activity*> all[] = {{"Walk", &hub.Walk},
                                                           {"Run", &hub.Run},
                                                           {"Crouch", &hub.Crouch},
                                                           {"Jump", &hub.Jump},
                                                           {"Aim", &hub.Aim},
                                                           {"Sleep", &hub.Sleep},
                                                           {"SelectBuildable", &hub.SelectBuildable}};
    json names = json::array();
    for (const auto& [name, activity] : all)
        if (activity->Active()) names.push_back(name);
    return names;
}

json PlayerState() {
    const PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    // Before the local player exists the whole section is null, so a reader must test it before
    // looking up fields.
    if (!hub) return nullptr;
    // Stays 0,0 when the player has no manager or no mouse look.
    json look = json::array({0.0f, 0.0f});
    if (const PlayerManager* manager = hub->GetComponent<PlayerManager>(); manager && manager->mouseLook)
        look = json::array({manager->mouseLook->lookAngles().x, manager->mouseLook->lookAngles().y});
    json player{{"position", Vec(hub->transform().position())},
                {"look", look},
                {"grounded", hub->IsGrounded.Get()},
                {"velocity", Vec(hub->Velocity.Get())},
                {"health", hub->Health.Get()},
                {"stamina", hub->Stamina.Get()},
                {"thirst", hub->Thirst.Get()},
                {"hunger", hub->Hunger.Get()},
                {"activities", Activities(*hub)}};
    AddPlayerItems(player, *hub);
    const GUISystem::Hotbar* hotbar = Engine::GameObject::FindObjectOfType<GUISystem::Hotbar>();
    player["hotbar_index"] = hotbar ? hotbar->GetSelectedItemIndex() : 0;
    AddCarriedState(*hub, player);
    player["building"] = BuildingState(*hub);
    AddCombatPlayerState(player);
    AddPlayerPanels(player);
    AddPlayerScreen(player);
    return player;
}

} // namespace

std::string BuildStateJson(const std::vector<Engine::LogEntry>& log) {
    json lines = json::array();
    for (const Engine::LogEntry& entry : log)
        lines.push_back({{"level", Engine::ToString(entry.level)}, {"channel", entry.channel}, {"text", entry.text}});
    json state{{"scene", Engine::SceneManager::activeSceneIndex()}, {"player", PlayerState()}, {"log", lines}};
    // Assigned before the lines that append to the world's objects; set later, it would wipe what
    // they added.
    state["world"] = WorldStateJson();
    for (json& piece : PlacedObjects()) state["world"]["objects"].push_back(std::move(piece));
    state["notices"] = NoticesJson();
    state["save"] = SaveState();
    state["settings"] = SettingsState();
    AddOnlineState(state);
    // Crafting, hud and audio are left out entirely when their report is null, unlike player,
    // whose key is present either way.
    if (json crafting = CraftingState(); !crafting.is_null()) state["crafting"] = std::move(crafting);
    AddCombatState(state);
    AddStationObjects(state["world"]["objects"]);
    AddRoomState(state);
    if (json hud = HudState(); !hud.is_null()) state["hud"] = std::move(hud);
    if (json audio = AudioState(); !audio.is_null()) state["audio"] = std::move(audio);
    // Log texts may hold any bytes; invalid UTF-8 is replaced rather than aborting the report.
    return state.dump(2, ' ', false, json::error_handler_t::replace);
}

bool WriteStateFile(const std::string& path, const std::vector<Engine::LogEntry>& log) {
    // Truncation makes each write replace the earlier report, and binary mode keeps the line ends
    // the same on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Engine::Log::Error("cannot write the state file '" + path + "'");
        return false;
    }
    // The report is built only after the file has opened, so a path that cannot be opened costs no
    // work.
    file << BuildStateJson(log) << '\n';
    return static_cast<bool>(file);
}

} // namespace Emberwild::Driver
