/*
 * Loads the character's record into the player and writes it back. SetPlayer is the entry point:
 * it subscribes to the new player, loads, and starts the autosave clock. OpenRecord has to run
 * before the record is loaded, so both GetSavedPose and LoadPlayerData call it. A saved health of
 * 0 means there is no character to continue, which leads to the starter kit. Full saves come from
 * the interval in Update, a death, suspending and quitting, and go through SavePlayer.
 */
#include "game/persistence/PlayerSave.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/Hotbar.h"
#include "game/player/MouseLook.h"

using namespace Engine;

namespace Emberwild {
namespace {

// Item ids; a fresh character is given one of each for the hotbar, in this order.
constexpr int kStarterItems[] = {23, 25};

// Listeners see the loaded value as a change from itself: a wounded load plays no hurt reaction.
void SetQuietly(Value<float>& value, float loaded) {
    value.SetAndDontUpdate(loaded);
    value.SetAndForceUpdate(loaded);
}

} // namespace

// Built on the first call and shared after that, so opening and sealing use the same key list.
const SaveRecord& PlayerSave::Record() {
    static const SaveRecord record(kCheckKey, PlayerSaveData::Keys());
    return record;
}

void PlayerSave::Awake() { s_Instance = this; }

void PlayerSave::OnDestroy() {
    // A newer instance may already have taken the place; only the current one clears it.
    if (s_Instance == this) s_Instance = nullptr;
}

void PlayerSave::OnEnable() { Application::suspending().Add(BindTo<void()>(this, &PlayerSave::OnQuit)); }
void PlayerSave::OnDisable() { Application::suspending().Remove(BindTo<void()>(this, &PlayerSave::OnQuit)); }

void PlayerSave::OnApplicationQuit() { SavePlayer(); }
void PlayerSave::OnQuit() { SavePlayer(); }

// Once per map: a damaged record is dealt with (and the player told) before anything reads it.
void PlayerSave::OpenRecord() {
    if (m_Opened) return;
    m_Opened = true;
    m_Status = Record().OpenAndTell(PlayerPrefs::Store(), "character");
}

PlayerSaveData PlayerSave::ReadData() { return PlayerSaveData::Read(PlayerPrefs::Store()); }

void PlayerSave::WriteData(const PlayerSaveData& record) {
    PreferenceStore& store = PlayerPrefs::Store();
    record.Write(store);
    // Sealed after the fields are in the store, so the seal is made from the new values, and
    // before Save, so both go out together.
    Record().Seal(store);
    store.Save();
}

Vector3 PlayerSave::GetLastPosition() const {
    const PlayerSaveData d = ReadData();
    return {d.PosX, d.PosY, d.PosZ};
}

Vector2 PlayerSave::GetLastRotation() const {
    const PlayerSaveData d = ReadData();
    return {d.RotX, d.RotY};
}

bool PlayerSave::InTheMap(Vector3 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    const Terrain* terrain = Terrain::activeTerrain();
    if (!terrain || !terrain->terrainData()) return true;
    const Vector3 origin = terrain->GetPosition();
    const Vector3 size = terrain->terrainData()->size();
    // Height has slack: with the origin at 0 and a terrain 100 high, y may run from -50 to 600.
    return p.x >= origin.x && p.x <= origin.x + size.x && p.z >= origin.z && p.z <= origin.z + size.z &&
           p.y >= origin.y - 50.0f && p.y <= origin.y + size.y + 500.0f;
}

// False leaves position and look untouched, so the caller needs a spawn point of its own then.
bool PlayerSave::GetSavedPose(Vector3& position, Vector2& look) {
    OpenRecord();
    const PlayerSaveData d = ReadData().Checked();
    if (d.Health == 0.0f || !d.HasPosition()) return false;
    if (!InTheMap({d.PosX, d.PosY, d.PosZ})) {
        Log::Warning("[PlayerSave] - the saved position is not in the map; the character starts at a spawn point");
        return false;
    }
    position = {d.PosX, d.PosY, d.PosZ};
    look = {d.RotX, d.RotY};
    return true;
}

// After a save at 100 with an interval of 30, this gives 20 at time 110.
float PlayerSave::TimeToSave() const { return timeTemp + static_cast<float>(SaveInterval) - Time::time(); }

void PlayerSave::SetPlayer(PlayerEventHandler* player, MouseLook* mouseLook) {
    // The old player is let go first, or its death and placements would still trigger saves here.
    // A null player is allowed: nothing is loaded and Update stops saving.
    if (m_Player) {
        m_Player->PlaceObject.RemoveListener(BindTo<void()>(this, &PlayerSave::SaveHotbarData));
        m_Player->Health.RemoveChangeListener(BindTo<void()>(this, &PlayerSave::OnChanged_Health));
    }
    m_Player = player;
    m_MouseLook = mouseLook;
    if (player) {
        player->PlaceObject.AddListener(BindTo<void()>(this, &PlayerSave::SaveHotbarData));
        player->Health.AddChangeListener(BindTo<void()>(this, &PlayerSave::OnChanged_Health));
    }
    LoadPlayerData();
    timeTemp = Time::time();
}

// A death is kept at once: the character that respawns starts fresh rather than with
// the items its body left behind.
void PlayerSave::OnChanged_Health() {
    // Only the step to zero counts: 12 to 0 saves, 0 to 0 does not. The health of 0 kept here
    // sends the next load to the starter kit.
    if (m_Player && m_Player->Health.Get() <= 0.0f && m_Player->Health.GetLastValue() > 0.0f) SavePlayer();
}

void PlayerSave::ApplyRecord(const PlayerSaveData& d) {
    PlayerEventHandler& hub = *m_Player;
    // Only the first character of the map stands where it was saved; a respawn keeps its spawn point.
    const bool firstSpawn = !std::exchange(m_PoseApplied, true);
    if (firstSpawn && d.HasPosition() && InTheMap({d.PosX, d.PosY, d.PosZ})) {
        hub.transform().SetPosition({d.PosX, d.PosY, d.PosZ});
        if (m_MouseLook) m_MouseLook->SetLastAngle({d.RotX, d.RotY});
    }
    // SetPlayer has already attached the health listener; with the last and current values equal,
    // loading cannot look like a death to OnChanged_Health.
    SetQuietly(hub.Health, d.Health);
    SetQuietly(hub.Stamina, d.Stamina);
    SetQuietly(hub.Hunger, d.Food);
    SetQuietly(hub.Thirst, d.Water);
    if (InventoryController* inventory = InventoryController::Instance()) {
        inventory->SetItemsFromText(d.ItemData, "Inventory");
        inventory->SetItemsFromText(d.HotbarData, "Hotbar");
        inventory->SetEquipFromText(d.EquipData);
    }
}

void PlayerSave::GiveStarterKit() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    for (int id : kStarterItems) {
        int added = 0;
        inventory->AddItemToCollection(id, 1, "Hotbar", added);
    }
}

void PlayerSave::LoadPlayerData() {
    if (!m_Player) return;
    OpenRecord();
    const PlayerSaveData d = ReadData().Checked();
    int slot = 0;
    if (d.Health != 0.0f) {
        ApplyRecord(d);
        slot = d.FPSItemIndex;
    } else {
        GiveStarterKit();
    }
    SelectSlot(slot);
}

GUISystem::Hotbar* PlayerSave::TheHotbar() {
    if (!hotbar) hotbar = GameObject::FindObjectOfType<GUISystem::Hotbar>();
    return hotbar.Get();
}

// The hotbar selects its first slot when it takes the character, which the
// game controller hands it after us: the saved slot is made that first slot.
void PlayerSave::SelectSlot(int slot) {
    const InventoryController* inventory = InventoryController::Instance();
    const int slots = inventory ? static_cast<int>(inventory->HotbarHolders().size()) : 0;
    // With 6 holders, slots 0 to 5 pass. The max keeps 0 valid when there is no inventory, so a
    // fresh character causes no warning.
    if (slot < 0 || slot >= std::max(slots, 1)) {
        Log::Warning("[PlayerSave] - saved hotbar slot " + std::to_string(slot) + " is not a hotbar slot; 0 is used");
        slot = 0;
    }
    GUISystem::Hotbar* bar = TheHotbar();
    if (!bar) return;
    bar->m_FirstSelected = slot;
    bar->TrySelectSlot(slot);
    // The hands take an item only once they run, which is after this frame's spawn.
    StartRoutine(SelectNextFrame(slot));
}

Routine PlayerSave::SelectNextFrame(int slot) {
    co_await NextFrame{};
    // Fetched anew, since the hotbar may have gone during the wait.
    if (GUISystem::Hotbar* bar = TheHotbar()) bar->TrySelectSlot(slot);
}

void PlayerSave::SavePlayer() {
    if (!m_Player) return;
    const PlayerEventHandler& hub = *m_Player;
    PlayerSaveData d;
    const Vector3 p = hub.transform().position();
    d.PosX = p.x;
    d.PosY = p.y;
    d.PosZ = p.z;
    // Without a mouse look or an inventory the fields concerned keep the defaults of
    // PlayerSaveData.
    if (m_MouseLook) {
        d.RotX = m_MouseLook->lookAngles().x;
        d.RotY = m_MouseLook->lookAngles().y;
    }
    if (const InventoryController* inventory = InventoryController::Instance()) {
        d.ItemData = inventory->GetItemDataText();
        d.EquipData = inventory->GetEquipDataText();
        d.HotbarData = inventory->GetHotbarDataText();
    }
    // TheHotbar fills the hotbar member as a side effect, which is why it can be used right after
    // the test.
    d.FPSItemIndex = TheHotbar() ? hotbar->GetSelectedItemIndex() : 0;
    d.Food = hub.Hunger.Get();
    d.Water = hub.Thirst.Get();
    d.Stamina = hub.Stamina.Get();
    d.Health = hub.Health.Get();
    // Each full save restarts the interval, so the next autosave is a whole one away.
    timeTemp = Time::time();
    WriteData(d);
}

// Subscribed to PlaceObject, it rewrites just the hotbar text and leaves the autosave clock alone;
// the seal is renewed because a stored value changed.
void PlayerSave::SaveHotbarData() {
    const InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    PreferenceStore& store = PlayerPrefs::Store();
    store.SetString("HOTBAR", inventory->GetHotbarDataText());
    Record().Seal(store);
}

void PlayerSave::Update() {
    if (m_Player && Time::time() >= timeTemp + static_cast<float>(SaveInterval)) SavePlayer();
}

} // namespace Emberwild
