#pragma once
// The player record as a plain value, and its keys in the preference store.
// Read() takes absent keys as 0 or empty text; Checked() makes a read record
// safe to apply (finite position, vitals within 0..100, no negative slot).
#include <string>
#include <vector>

namespace Engine {
class PreferenceStore;
}

namespace Emberwild {

struct PlayerSaveData {
    float PosX = 0.0f, PosY = 0.0f, PosZ = 0.0f;
    float RotX = 0.0f, RotY = 0.0f;
    std::string ItemData, EquipData, HotbarData;
    int FPSItemIndex = 0;
    float Food = 0.0f, Water = 0.0f, Stamina = 0.0f, Health = 0.0f;

    // In the order they are written.
    static const std::vector<std::string>& Keys();
    static PlayerSaveData Read(const Engine::PreferenceStore& store);
    void Write(Engine::PreferenceStore& store) const; // no commit

    bool HasPosition() const { return PosX != 0.0f || PosY != 0.0f || PosZ != 0.0f; }
    bool PositionIsFinite() const;
    // Vitals clamped to 0..100 (a non-finite one reads 0), look angles finite (else 0), slot >= 0;
    // each fix is one warning.
    PlayerSaveData Checked() const;
};

} // namespace Emberwild
