/*
 * Builds the save and settings sections of the state report as JSON. SaveState gives the status of
 * the player and world records and lists the backup files of the preferences store. SettingsState
 * puts the settings it reads, their labels and, through Applied, the values the engine now holds
 * side by side, so a reader can see whether a setting reached the camera, terrain or mouse look.
 * What is not present in the scene is reported as null.
 */
#include "apps/emberwild/SaveReport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/QualitySettings.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/PlayerSave.h"
#include "game/persistence/SceneSave.h"
#include "game/persistence/gui/SettingsManager.h"
#include "game/player/MouseLook.h"

using nlohmann::json;

namespace Emberwild::Driver {
json SaveState() {
    json state;
    const PlayerSave* player = PlayerSave::Instance();
    // Both branches are wrapped in json because the conditional needs one common type; with no
    // instance the value is null, which differs from any status text.
    state["player_record"] = player ? json(SaveRecord::ToString(player->status())) : json(nullptr);
    const SceneSave* world = SceneSave::Instance();
    state["world_record"] = world ? json(SaveRecord::ToString(world->status())) : json(nullptr);
    json backups = json::array();
    for (const auto& file : Engine::PlayerPrefs::Store().BackupFiles()) backups.push_back(file.filename().string());
    state["backups"] = backups;
    return state;
}

json Applied() {
    json applied{{"texture_limit", Engine::QualitySettings::globalTextureMipmapLimit()},
                 {"target_frame_rate", Engine::QualitySettings::targetFrameRate()},
                 {"look_sensitivity", nullptr},
                 {"camera_far", nullptr},
                 {"tree_distance", nullptr}};
    // Each lookup leaves the null set above in place when a link in its chain is absent, so the
    // keys stay present even before a player, camera or terrain exists.
    if (const PlayerEventHandler* hub = GameController::LocalPlayer.Get())
        if (const PlayerManager* manager = hub->GetComponent<PlayerManager>(); manager && manager->mouseLook)
            applied["look_sensitivity"] = manager->mouseLook->sensitivity;
    if (GameController::WorldCamera)
        if (const auto* camera = GameController::WorldCamera->GetComponent<Engine::Camera>())
            applied["camera_far"] = camera->farClipPlane;
    if (const Engine::Terrain* terrain = Engine::Terrain::activeTerrain())
        applied["tree_distance"] = terrain->treeDistance;
    return applied;
}

json SettingsState() {
    const GameSettings s = GameSettings::Read();
    using GUISystem::SettingsManager;
    // These formatted labels are the fallback: a text found on the page replaces its entry, and a
    // null one leaves it as it is.
    json labels{{"sensitivity", SettingsManager::SensitivityLabel(s.sensitivity)},
                {"draw_distance", SettingsManager::DrawDistanceLabel(s.drawDistance)},
                {"tex_quality", SettingsManager::QualityLabel(s.textureQuality)}};
    // The page's own labels where it exists (the menu), as the player reads them.
    if (const auto* page = Engine::GameObject::FindObjectOfType<SettingsManager>(true))
        for (const auto& [key, text] :
             {std::pair{"sensitivity", page->sensText}, std::pair{"draw_distance", page->ddText},
              std::pair{"tex_quality", page->tqText}})
            if (text) labels[key] = text->text;
    return {{"sensitivity", s.sensitivity},
            {"draw_distance", s.drawDistance},
            {"tex_quality", s.textureQuality},
            {"labels", labels},
            {"applied", Applied()}};
}

} // namespace Emberwild::Driver
