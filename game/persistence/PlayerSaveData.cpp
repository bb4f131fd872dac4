/*
 * Carries the player record between a PlayerSaveData value and the preference store, and repairs
 * values that were read from it. Two tables pair store keys with member pointers, and Read and
 * Write both walk them, so the two directions agree on every key; the slot index goes beside them
 * by hand. Checked repairs a copy and leaves the position as it is, which PositionIsFinite tests
 * separately.
 */
#include "game/persistence/PlayerSaveData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace Emberwild {
namespace {

struct FloatField {
    const char* key;
    float PlayerSaveData::*field;
};

constexpr FloatField kFloats[] = {
    {"POS_X", &PlayerSaveData::PosX},  {"POS_Y", &PlayerSaveData::PosY},      {"POS_Z", &PlayerSaveData::PosZ},
    {"ROT_X", &PlayerSaveData::RotX},  {"ROT_Y", &PlayerSaveData::RotY},      {"FOOD", &PlayerSaveData::Food},
    {"WATER", &PlayerSaveData::Water}, {"STAMINA", &PlayerSaveData::Stamina}, {"HEALTH", &PlayerSaveData::Health}};

struct TextField {
    const char* key;
    std::string PlayerSaveData::*field;
};

constexpr TextField kTexts[] = {{"ITEM", &PlayerSaveData::ItemData},
                                {"EQUIP", &PlayerSaveData::EquipData},
                                {"HOTBAR", &PlayerSaveData::HotbarData}};

void Warn(const std::string& text) { Engine::Log::Warning("[PlayerSave] - " + text); }

float Vital(float value, const char* name) {
    // The finite test comes first because clamping leaves a NaN a NaN.
    const float fixed = std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f;
    // A NaN is unequal to everything, so it warns here too: 55 passes silently, 130 becomes 100
    // with a warning and NaN becomes 0 with one.
    if (fixed != value) Warn(std::string("saved ") + name + " out of 0..100; " + std::to_string(fixed) + " is used");
    return fixed;
}

float Angle(float value, const char* name) {
    if (std::isfinite(value)) return value;
    Warn(std::string("saved look angle ") + name + " is not a number; 0 is used");
    return 0.0f;
}

} // namespace

// This list is separate from the tables above: a key added to kFloats or kTexts has to be added
// here by hand.
const std::vector<std::string>& PlayerSaveData::Keys() {
    static const std::vector<std::string> keys{"POS_X",  "POS_Y",    "POS_Z", "ROT_X", "ROT_Y",   "ITEM",  "EQUIP",
                                               "HOTBAR", "FPSINDEX", "FOOD",  "WATER", "STAMINA", "HEALTH"};
    return keys;
}

PlayerSaveData PlayerSaveData::Read(const Engine::PreferenceStore& store) {
    PlayerSaveData data;
    for (const FloatField& f : kFloats) data.*f.field = store.GetFloat(f.key);
    for (const TextField& t : kTexts) data.*t.field = store.GetString(t.key);
    data.FPSItemIndex = store.GetInt("FPSINDEX");
    return data;
}

void PlayerSaveData::Write(Engine::PreferenceStore& store) const {
    for (const FloatField& f : kFloats) store.SetFloat(f.key, this->*f.field);
    for (const TextField& t : kTexts) store.SetString(t.key, this->*t.field);
    store.SetInt("FPSINDEX", FPSItemIndex);
}

bool PlayerSaveData::PositionIsFinite() const {
    return std::isfinite(PosX) && std::isfinite(PosY) && std::isfinite(PosZ);
}

PlayerSaveData PlayerSaveData::Checked() const {
    PlayerSaveData d = *this;
    d.Health = Vital(Health, "health");
    d.Stamina = Vital(Stamina, "stamina");
    d.Food = Vital(Food, "food");
    d.Water = Vital(Water, "water");
    d.RotX = Angle(RotX, "x");
    d.RotY = Angle(RotY, "y");
    // Only the lower bound is tested, since the number of slots is not known here: -1 becomes 0,
    // while 99 passes unchanged.
    if (d.FPSItemIndex < 0) {
        Warn("saved hotbar slot " + std::to_string(FPSItemIndex) + " is not a slot; 0 is selected");
        d.FPSItemIndex = 0;
    }
    return d;
}

} // namespace Emberwild
