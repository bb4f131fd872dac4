/*
 * Keeps the pieces placed in the world, with their owners and contents, in the world record, as
 * long as this client is offline or the master of its room. Loading waits for the room, opens the
 * record, places the pieces, fills their slots and only then sets m_Loaded, which lets saves
 * through. Closing the inventory, the timer, suspension and quitting all lead to
 * SaveObjectPlacing, which takes a fresh snapshot and writes only where it differs from m_Written.
 * A piece's number in the snapshot ties its owner and contents keys to its placement entry.
 */
#include "game/persistence/SceneSave.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/building/PlacedPiece.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/persistence/ContentsRecord.h"
#include "game/persistence/PlayerSave.h"
#include "game/player/SleepingBag.h"

using namespace Engine;

namespace Emberwild {
namespace {

using Values = std::map<std::string, std::string>;

// These are prefixes and not whole keys: the piece number is appended, so the number of keys in
// the record changes with the pieces that stand.
const std::vector<std::string> kPieceKeys{ContentsRecord::kType, ContentsRecord::kFuel, ContentsRecord::kInput,
                                          ContentsRecord::kLoot, ContentsRecord::kOwner};

PlacementRecord::Texts Stored(const PreferenceStore& store) {
    return {store.GetString(PlacementRecord::kIds), store.GetString(PlacementRecord::kTypes),
            store.GetString(PlacementRecord::kPositions), store.GetString(PlacementRecord::kRotations)};
}

// An absent placement value reads as the empty world, so a device that never placed anything writes no record.
Values StoredValues(const PreferenceStore& store) {
    Values values;
    // The format number is left out because CollectValues does not produce it; with it the two
    // maps would never be equal and an unchanged world would be written again after loading.
    for (const std::string& key : SceneSave::Record().KeysIn(store))
        if (key != SaveRecord::kFormatKey && store.HasKey(key)) values[key] = store.GetString(key);
    for (const char* key :
         {PlacementRecord::kIds, PlacementRecord::kTypes, PlacementRecord::kPositions, PlacementRecord::kRotations})
        values.try_emplace(key);
    return values;
}

// False until a room is joined, and false for a client in another player's room, whose world is
// not this device's to keep.
bool MayKeepTheWorld() {
    const Net::NetworkClient* client = NetworkService::Client();
    return client && client->InRoom() && (client->OfflineMode() || client->IsMasterClient());
}

std::vector<NetworkObject*> StandingPieces() {
    std::vector<NetworkObject*> pieces;
    const NetworkService* service = NetworkService::Current();
    if (!service) return pieces;
    // Pieces come only through the network: the service's list spares a scan of every object in the scene.
    for (NetworkObject* object : service->Instantiated())
        if (object->path.starts_with(SceneSave::kPrefix)) pieces.push_back(object);
    // View ids rise with each instantiation: their order is the placement order on every client.
    std::sort(pieces.begin(), pieces.end(), [](auto* a, auto* b) { return a->viewId < b->viewId; });
    return pieces;
}

// An empty result means that no owner key is written, and Place later reads a missing key as the
// local player.
std::string OwnerOf(const NetworkObject& piece) {
    if (const auto* placed = piece.GetComponent<Building::PlacedPiece>()) return placed->OwnerId();
    if (const auto* bag = piece.GetComponentInChildren<SleepingBag>(true)) return bag->OwnerId();
    return {};
}

// Null stands both for a piece without slots and for one that does not keep them; callers treat
// the two alike.
SavedContents* ContentsOf(const GameObject& piece) {
    SavedContents* contents = piece.GetComponentInChildren<SavedContents>(true);
    return contents && contents->KeepsContents() ? contents : nullptr;
}

} // namespace

// Loading and saving share this one record, so both work on the same set of keys. The piece keys
// are passed as its prefixes.
const SaveRecord& SceneSave::Record() {
    static const SaveRecord record(
        kCheckKey,
        {PlacementRecord::kIds, PlacementRecord::kTypes, PlacementRecord::kPositions, PlacementRecord::kRotations},
        kPieceKeys);
    return record;
}

void SceneSave::Awake() { s_Instance = this; }
void SceneSave::OnDestroy() {
    ListenToInventory(false);
    // Another instance may have taken the place in its Awake before this one is destroyed; its
    // pointer must not be cleared.
    if (s_Instance == this) s_Instance = nullptr;
}
void SceneSave::OnEnable() { Application::suspending().Add(BindTo<void()>(this, &SceneSave::OnSuspend)); }
void SceneSave::OnDisable() {
    Application::suspending().Remove(BindTo<void()>(this, &SceneSave::OnSuspend));
    ListenToInventory(false);
}
void SceneSave::OnApplicationQuit() { SaveObjectPlacing(); }
void SceneSave::OnSuspend() { SaveObjectPlacing(); }

// A closed station or box screen is kept at once: a crash a moment later must not lose what was put in.
void SceneSave::OnInventoryState() {
    const InventoryController* inventory = InventoryController::Instance();
    if (inventory && inventory->IsClosed()) SaveObjectPlacing();
}

void SceneSave::ListenToInventory(bool listen) {
    InventoryController* inventory = InventoryController::Instance();
    // The flag keeps the listener from being added twice and lets OnDisable and OnDestroy both ask
    // for its removal. Without an inventory nothing changes, the flag included.
    if (!inventory || m_ListensToInventory == listen) return;
    m_ListensToInventory = listen;
    if (listen)
        inventory->State.AddChangeListener(BindTo<void()>(this, &SceneSave::OnInventoryState));
    else
        inventory->State.RemoveChangeListener({this, &SceneSave::OnInventoryState});
}

void SceneSave::Start() { StartRoutine(LoadWhenInRoom()); }

// Takes the snapshot that SaveObjectPlacing compares and stores. It does not touch the store
// itself, but it does renumber the pieces.
std::map<std::string, std::string> SceneSave::CollectValues() {
    const std::vector<NetworkObject*> pieces = StandingPieces();
    PlacementRecord record;
    Values values;
    for (NetworkObject* piece : pieces) {
        // Numbers have no gaps and are given anew in each snapshot. Pieces with view ids 1004,
        // 1007 and 1012 get 0, 1 and 2; once 1007 is gone, 1012 becomes 1 and its contents move to
        // the keys of number 1. That is why SetPieceNumber is called every time.
        const int n = static_cast<int>(record.entries.size());
        const std::string type = piece->path.substr(std::string(kPrefix).size());
        record.entries.push_back({n, type, piece->transform().position(), piece->transform().rotation()});
        // Comes before the contents test, because a piece without slots can have an owner too.
        if (const std::string owner = OwnerOf(*piece); !owner.empty())
            values[ContentsRecord::Key(ContentsRecord::kOwner, n)] = owner;
        SavedContents* contents = ContentsOf(piece->gameObject());
        if (!contents || !contents->ContentsReady()) continue;
        contents->SetPieceNumber(n);
        if (const auto texts = ContentsRecord::Write(type, contents->SaveContents())) {
            values[ContentsRecord::Key(ContentsRecord::kType, n)] = texts->type;
            values[ContentsRecord::Key(ContentsRecord::kFuel, n)] = texts->fuel;
            values[ContentsRecord::Key(ContentsRecord::kInput, n)] = texts->input;
            values[ContentsRecord::Key(ContentsRecord::kLoot, n)] = texts->loot;
        }
    }
    const PlacementRecord::Texts texts = record.Write();
    values[PlacementRecord::kIds] = texts.ids;
    values[PlacementRecord::kTypes] = texts.types;
    values[PlacementRecord::kPositions] = texts.positions;
    values[PlacementRecord::kRotations] = texts.rotations;
    return values;
}

// True only when something was written; a refused save and an unchanged world both give false.
bool SceneSave::SaveObjectPlacing() {
    // Until loading is done only part of the world stands, and a snapshot of it would replace the
    // whole stored one. The role is asked again at each save because the master of a room can
    // change.
    if (!m_Loaded || !MayKeepTheWorld()) return false;
    Values values = CollectValues();
    if (values == m_Written) return false;
    PreferenceStore& store = PlayerPrefs::Store();
    std::vector<std::string> keys;
    // Only what changed goes to the disk: a box closed in a large base rewrites its own four texts.
    for (const auto& [key, value] : values) {
        if (const auto it = m_Written.find(key); it == m_Written.end() || it->second != value)
            store.SetString(key, value);
        // Unchanged keys are listed too; RemoveOthers would delete them otherwise.
        keys.push_back(key);
    }
    // When five pieces become four, the keys of number 4 are left over and go here. This has to
    // happen before Seal, whose check covers every prefixed key the store still holds.
    Record().RemoveOthers(store, keys);
    Record().Seal(store);
    store.Save();
    m_Written = std::move(values);
    return true;
}

Routine SceneSave::LoadWhenInRoom() {
    while (!NetworkService::Client() || !NetworkService::Client()->InRoom()) co_await NextFrame{};
    // m_Loaded stays false on this path, so a client that becomes master later still does not
    // write its world over the stored one.
    if (!MayKeepTheWorld()) {
        m_Status = SaveRecord::Status::NotMaster;
        co_return;
    }
    PreferenceStore& store = PlayerPrefs::Store();
    // Has to run before the placements are read, since it may replace or clear the very values
    // that Stored returns.
    m_Status = Record().OpenAndTell(store, "world");
    std::string error;
    // A record can match its check and still be refused here, where its texts are parsed and
    // InTheMap is handed over to judge positions.
    std::optional<PlacementRecord> record = PlacementRecord::Read(Stored(store), &PlayerSave::InTheMap, error);
    if (!record) {
        Log::Error("[SceneSave] - the saved world is refused: " + error);
        m_Status = SaveRecord::Status::Refused;
        record = PlacementRecord{};
    }
    // Both awaits can last many frames, and a suspension or quit may fall between them. m_Loaded
    // is still false then, so the stored world is left as it was.
    co_await Place(std::move(*record));
    co_await LoadContents(std::move(m_Placed));
    // Taken from the store and not from the standing pieces, so whatever loading changed, such as
    // an owner the record lacked, shows up as a difference at the next save.
    m_Written = StoredValues(store);
    m_Loaded = true;
    ListenToInventory(true);
    StartRoutine(WatchForChanges());
}

// A first burst the server accepts, then a steady stream, so a large base does not cut the master off.
Routine SceneSave::Place(PlacementRecord record) {
    const PreferenceStore& store = PlayerPrefs::Store();
    const Net::NetworkClient* client = NetworkService::Client();
    const std::string me = client ? client->GetAuthValues().userId : std::string{};
    // Counts the pieces that may still be placed before the next pause. With a burst of 50 and 10
    // per second, 75 pieces would go as 50, 10, 10 and 5, with three waits of a second between
    // them.
    int budget = kFirstBurst;
    m_Placed.clear();
    for (const PlacementRecord::Entry& e : record.entries) {
        const std::string path = kPrefix + e.type;
        // Tested before the budget, so an entry without a template costs neither budget nor a
        // wait.
        if (!Templates::Has(path)) {
            Log::Warning("Building type not found.");
            continue;
        }
        if (budget == 0) {
            co_await WaitForSeconds{1.0f};
            budget = kPerSecond;
        }
        // A record of an older game names no owner: what it kept was placed on this device.
        const std::string ownerKey = ContentsRecord::Key(ContentsRecord::kOwner, e.number);
        const std::string owner = store.HasKey(ownerKey) ? store.GetString(ownerKey) : me;
        // The number from the record is kept with the piece, since its contents lie under that
        // number, which need not be its index in m_Placed once an entry has been skipped.
        if (GameObject* placed = NetworkInstantiate(path, e.position, e.rotation, {owner}))
            m_Placed.push_back({Ref<GameObject>(placed), e.number, e.type});
        // A failed instantiation is counted as well.
        --budget;
    }
}

// Contents go in once a piece has made its slots, and only into a piece of the type they were saved for.
Routine SceneSave::LoadContents(std::vector<Placed> placed) {
    const PreferenceStore& store = PlayerPrefs::Store();
    for (int frame = 0; frame < kReadyFrames && !placed.empty(); ++frame) {
        // True drops a piece from the waiting list, whether it was filled, has nothing to fill or
        // no longer exists; false keeps it for another try in the next frame.
        std::erase_if(placed, [&](const Placed& p) {
            SavedContents* contents = p.object ? ContentsOf(*p.object) : nullptr;
            if (!contents) return true;
            if (!contents->ContentsReady()) return false;
            // Set before the tests below, so that a piece which starts empty still knows its
            // number.
            contents->SetPieceNumber(p.number);
            const ContentsRecord::Kind kind = ContentsRecord::KindOf(p.type);
            const std::string typeKey = ContentsRecord::Key(ContentsRecord::kType, p.number);
            if (kind == ContentsRecord::Kind::None || !store.HasKey(typeKey)) return true;
            if (store.GetString(typeKey) != p.type) {
                Log::Warning("[SceneSave] - the contents kept under number " + std::to_string(p.number) + " are a " +
                             store.GetString(typeKey) + "'s, not this " + p.type + "'s; it starts empty");
                return true;
            }
            const auto text = [&](const char* prefix) {
                return store.GetString(ContentsRecord::Key(prefix, p.number));
            };
            contents->LoadContents(
                ContentsRecord::Read(kind, {p.type, text(ContentsRecord::kFuel), text(ContentsRecord::kInput),
                                            text(ContentsRecord::kLoot)}));
            return true;
        });
        // When every piece is ready on the first pass, loading goes on without losing a frame.
        if (!placed.empty()) co_await NextFrame{};
    }
    for (const Placed& p : placed)
        Log::Warning("[SceneSave] - piece " + std::to_string(p.number) + " (" + p.type +
                     ") never made its slots; its contents stay in the record");
}

// Picks up what the inventory listener does not report, such as a piece placed or removed. While
// nothing changes, each round costs a snapshot and a comparison but no write.
Routine SceneSave::WatchForChanges() {
    while (true) {
        co_await WaitForSeconds{CheckInterval};
        SaveObjectPlacing();
    }
}

} // namespace Emberwild
