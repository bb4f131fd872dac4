#pragma once
// Keeps the pieces placed in the map (every object instantiated from a
// "Placement/" template) between runs on this device, as the placement
// record sealed by "WORLD_CHECK". Only the room's master, or the single
// player offline, loads and writes it: a guest neither puts its own world
// into another player's room nor rewrites its record from what it sees.
// The record is rewritten within a second of a piece being placed or
// destroyed, and at quit and suspend; never while the map is torn down.
// A record that fails its check or its checked read is refused whole.
// Stations and boxes keep their contents under their piece number, written
// with the placements in one commit (stale numbers removed), so a renumbering
// never hands one box's items to another; contents load only into a piece of
// the type they were saved for.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/persistence/PlacementRecord.h"
#include "game/persistence/SaveRecord.h"

namespace Emberwild {

class SceneSave : public Engine::Component {
public:
    static constexpr const char* kCheckKey = "WORLD_CHECK";
    static constexpr const char* kPrefix = "Placement/";
    static constexpr int kFirstBurst = 1500; // pieces placed at once on load; the server cuts off at 2,000
    static constexpr int kPerSecond = 150;   // then this many a second
    float CheckInterval = 1.0f;              // seconds between two looks for changed pieces

    static SceneSave* Instance() { return s_Instance; }
    static const SaveRecord& Record();

    SaveRecord::Status status() const { return m_Status; }
    bool loaded() const { return m_Loaded; }
    // Frames a placed piece has to make its slots before its contents are given up.
    static constexpr int kReadyFrames = 120;

    // Every key of the world record for the pieces standing now, in placement order; numbers the stations and boxes.
    static std::map<std::string, std::string> CollectValues();
    // Writes the record of the pieces standing now when it changed; false when it did not (or may not) write.
    bool SaveObjectPlacing();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    Engine::Routine LoadWhenInRoom();
    struct Placed {
        Engine::Ref<Engine::GameObject> object;
        int number;
        std::string type;
    };
    Engine::Routine Place(PlacementRecord record);
    Engine::Routine LoadContents(std::vector<Placed> placed);
    Engine::Routine WatchForChanges();
    void OnSuspend();
    void OnInventoryState();
    void ListenToInventory(bool listen);

    inline static SceneSave* s_Instance = nullptr;
    SaveRecord::Status m_Status = SaveRecord::Status::Absent;
    bool m_Loaded = false;
    std::map<std::string, std::string> m_Written; // the record last written or loaded
    std::vector<Placed> m_Placed;                 // what the load placed, for its contents
    bool m_ListensToInventory = false;
};

} // namespace Emberwild
