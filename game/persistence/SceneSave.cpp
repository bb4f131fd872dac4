#include "game/persistence/SceneSave.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"
#include "game/persistence/PlayerSave.h"

using namespace Engine;

namespace Emberwild {
namespace {

PlacementRecord::Texts Stored(const PreferenceStore& store) {
    return {store.GetString(PlacementRecord::kIds), store.GetString(PlacementRecord::kTypes),
            store.GetString(PlacementRecord::kPositions), store.GetString(PlacementRecord::kRotations)};
}

std::string Joined(const PlacementRecord::Texts& t) {
    return t.ids + '\n' + t.types + '\n' + t.positions + '\n' + t.rotations;
}

bool MayKeepTheWorld() {
    const Net::NetworkClient* client = NetworkService::Client();
    return client && client->InRoom() && (client->OfflineMode() || client->IsMasterClient());
}

} // namespace

const SaveRecord& SceneSave::Record() {
    static const SaveRecord record(kCheckKey, {PlacementRecord::kIds, PlacementRecord::kTypes,
                                               PlacementRecord::kPositions, PlacementRecord::kRotations});
    return record;
}

void SceneSave::Awake() { s_Instance = this; }
void SceneSave::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}
void SceneSave::OnEnable() { Application::suspending().Add(BindTo<void()>(this, &SceneSave::OnSuspend)); }
void SceneSave::OnDisable() { Application::suspending().Remove(BindTo<void()>(this, &SceneSave::OnSuspend)); }
void SceneSave::OnApplicationQuit() { SaveObjectPlacing(); }
void SceneSave::OnSuspend() { SaveObjectPlacing(); }

void SceneSave::Start() { StartRoutine(LoadWhenInRoom()); }

PlacementRecord SceneSave::Collect() {
    std::vector<NetworkObject*> pieces;
    for (NetworkObject* object : GameObject::FindObjectsOfType<NetworkObject>())
        if (object->path.starts_with(kPrefix)) pieces.push_back(object);
    // View ids rise with each instantiation: their order is the placement order on every client.
    std::sort(pieces.begin(), pieces.end(), [](auto* a, auto* b) { return a->viewId < b->viewId; });
    PlacementRecord record;
    for (NetworkObject* piece : pieces)
        record.entries.push_back({static_cast<int>(record.entries.size()),
                                  piece->path.substr(std::string(kPrefix).size()), piece->transform().position(),
                                  piece->transform().rotation()});
    return record;
}

bool SceneSave::SaveObjectPlacing() {
    if (!m_Loaded || !MayKeepTheWorld()) return false;
    const PlacementRecord::Texts texts = Collect().Write();
    std::string joined = Joined(texts);
    if (joined == m_Written) return false;
    PreferenceStore& store = PlayerPrefs::Store();
    store.SetString(PlacementRecord::kIds, texts.ids);
    store.SetString(PlacementRecord::kTypes, texts.types);
    store.SetString(PlacementRecord::kPositions, texts.positions);
    store.SetString(PlacementRecord::kRotations, texts.rotations);
    Record().Seal(store);
    store.Save();
    m_Written = std::move(joined);
    return true;
}

Routine SceneSave::LoadWhenInRoom() {
    while (!NetworkService::Client() || !NetworkService::Client()->InRoom()) co_await NextFrame{};
    if (!MayKeepTheWorld()) {
        m_Status = SaveRecord::Status::NotMaster;
        co_return;
    }
    PreferenceStore& store = PlayerPrefs::Store();
    m_Status = Record().OpenAndTell(store, "world");
    std::string error;
    std::optional<PlacementRecord> record = PlacementRecord::Read(Stored(store), &PlayerSave::InTheMap, error);
    if (!record) {
        Log::Error("[SceneSave] - the saved world is refused: " + error);
        m_Status = SaveRecord::Status::Refused;
        record = PlacementRecord{};
    }
    co_await Place(std::move(*record));
    m_Written = Joined(Stored(store));
    m_Loaded = true;
    StartRoutine(WatchForChanges());
}

// A first burst the server accepts, then a steady stream, so a large base does not cut the master off.
Routine SceneSave::Place(PlacementRecord record) {
    int budget = kFirstBurst;
    for (const PlacementRecord::Entry& e : record.entries) {
        const std::string path = kPrefix + e.type;
        if (!Templates::Has(path)) {
            Log::Warning("Building type not found.");
            continue;
        }
        if (budget == 0) {
            co_await WaitForSeconds{1.0f};
            budget = kPerSecond;
        }
        const Net::NetworkClient* client = NetworkService::Client();
        NetworkInstantiate(path, e.position, e.rotation, {client ? client->GetAuthValues().userId : std::string{}});
        --budget;
    }
}

Routine SceneSave::WatchForChanges() {
    while (true) {
        co_await WaitForSeconds{CheckInterval};
        SaveObjectPlacing();
    }
}

} // namespace Emberwild
