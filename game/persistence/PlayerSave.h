#pragma once
// Keeps the local character between runs of the game on this device: where
// it stood and looked, its vitals, its three item collections and the
// selected hotbar slot, in the preference store under the player record's
// keys (PlayerSaveData), sealed by "PLAYER_CHECK". The game controller hands
// it each spawned character (SetPlayer), which loads the record; from then
// on it saves every SaveInterval seconds of game time, the hotbar at every
// placement, and the whole record when the application quits or is
// suspended. Nothing is written when the map is torn down.
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/persistence/PlayerSaveData.h"
#include "game/persistence/SaveRecord.h"

namespace Emberwild {

class PlayerEventHandler;
class MouseLook;
namespace GUISystem {
class Hotbar;
}

class PlayerSave : public Engine::Component {
public:
    static constexpr const char* kCheckKey = "PLAYER_CHECK";

    int SaveInterval = 5;                  // seconds of game time between two automatic saves
    Engine::Ref<GUISystem::Hotbar> hotbar; // the game screen's hotbar; found in the scene when unset

    // The map's player save while it exists.
    static PlayerSave* Instance() { return s_Instance; }
    static const SaveRecord& Record();

    void SetPlayer(PlayerEventHandler* player, MouseLook* mouseLook);
    void LoadPlayerData();
    void SavePlayer();
    void SaveHotbarData();
    static void WriteData(const PlayerSaveData& record); // writes, seals and commits
    static PlayerSaveData ReadData();
    // The saved pose when a record with a usable position is kept; else false (spawn at a spawn point).
    bool GetSavedPose(Engine::Vector3& position, Engine::Vector2& look);
    Engine::Vector3 GetLastPosition() const;
    Engine::Vector2 GetLastRotation() const;
    float TimeToSave() const;
    // Finite and over the map's terrain (any finite point when there is none).
    static bool InTheMap(Engine::Vector3 position);

    SaveRecord::Status status() const { return m_Status; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Update() override;

private:
    void OpenRecord();
    void ApplyRecord(const PlayerSaveData& data);
    void GiveStarterKit();
    GUISystem::Hotbar* TheHotbar();
    void SelectSlot(int slot);
    Engine::Routine SelectNextFrame(int slot);
    void OnQuit();
    void OnChanged_Health();

    inline static PlayerSave* s_Instance = nullptr;
    Engine::Ref<PlayerEventHandler> m_Player;
    Engine::Ref<MouseLook> m_MouseLook;
    float timeTemp = 0.0f;
    bool m_Opened = false;
    bool m_PoseApplied = false;
    SaveRecord::Status m_Status = SaveRecord::Status::Absent;
};

} // namespace Emberwild
