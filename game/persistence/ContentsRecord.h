#pragma once
// The contents part of the world record: four texts per piece with contents,
// under "OBJITMTYPE", "OBJFUEL", "OBJINPUT" and "OBJLOOT" followed by the
// piece number. A slot is "id/amount" (fuel, input) or "id/amount/durability"
// (results, a box's holders; a list ends each one with "|"); the anvil's
// input is "id/durability", so a worn tool comes back worn. Empty slots are
// "-1/-1" and "-1/-1/-1". Durabilities are floats written shortest and
// locale-free. Reading never fails: an empty or unparsable entry, an amount
// below 1 or a non-finite number is an empty slot.
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/SavedContents.h"

namespace Emberwild {

struct ContentsRecord {
    static constexpr const char* kType = "OBJITMTYPE";
    static constexpr const char* kFuel = "OBJFUEL";
    static constexpr const char* kInput = "OBJINPUT";
    static constexpr const char* kLoot = "OBJLOOT";
    static constexpr const char* kOwner = "OBJOWNER"; // the placer's user id, so a sleeping bag keeps its owner
    static constexpr std::size_t kMaxSlots = 256;     // a longer list is not ours

    enum class Kind { None, Anvil, Smelting, Box };
    static Kind KindOf(std::string_view pieceName);

    struct Texts {
        std::string type, fuel, input, loot;
        bool operator==(const Texts&) const = default;
    };

    static std::string Key(const char* prefix, int number) { return prefix + std::to_string(number); }
    // Null for a piece name without contents.
    static std::optional<Texts> Write(const std::string& pieceName, const SavedSlots& slots);
    static SavedSlots Read(Kind kind, const Texts& texts);
};

} // namespace Emberwild
