#pragma once
// Keeps the pieces placed in the map (every object instantiated from a
// "Placement/" template) between runs on this device, as the placement
// record sealed by "WORLD_CHECK". Only the room's master, or the single
// player offline, loads and writes it: a guest neither puts its own world
// into another player's room nor rewrites its record from what it sees.
// The record is rewritten within a second of a piece being placed or
// destroyed, and at quit and suspend; never while the map is torn down.
// A record that fails its check or its checked read is refused whole.
#include <string>

#include "engine/core/Component.h"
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
    // The pieces standing now, in placement order.
    static PlacementRecord Collect();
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
    Engine::Routine Place(PlacementRecord record);
    Engine::Routine WatchForChanges();
    void OnSuspend();

    inline static SceneSave* s_Instance = nullptr;
    SaveRecord::Status m_Status = SaveRecord::Status::Absent;
    bool m_Loaded = false;
    std::string m_Written; // the placement texts last written or loaded
};

} // namespace Emberwild
