/*
 * Converts the contents of a placed piece to delimited texts and back. The piece name gives a
 * Kind, which decides the texts used and the shape of each slot; Write and Read must agree on
 * both. Parts splits a text and Slot turns a malformed entry into an empty slot, so one bad entry
 * does not stop the others from being read.
 */
#include "game/persistence/ContentsRecord.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Emberwild {
namespace {

void Number(std::string& text, float value) {
    char buffer[32];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Pair(const SavedSlot& s) {
    return s.empty() ? "-1/-1" : std::to_string(s.id) + "/" + std::to_string(s.amount);
}

std::string AnvilInput(const SavedSlot& s) {
    if (s.empty()) return "-1/-1";
    std::string text = std::to_string(s.id) + "/";
    Number(text, s.durability);
    return text;
}

std::string Triple(const SavedSlot& s) {
    if (s.empty()) return "-1/-1/-1";
    std::string text = std::to_string(s.id) + "/" + std::to_string(s.amount) + "/";
    Number(text, s.durability);
    return text;
}

// Empty parts are kept: "5/" gives "5" and "", and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::string_view> Parts(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

template <class T> bool Parse(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12x" stops at the x and fails.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// `shape` names the parts: 'i' id, 'a' amount, 'd' durability. A slot that is not whole is empty.
SavedSlot Slot(std::string_view entry, std::string_view shape) {
    const std::vector<std::string_view> parts = Parts(entry, '/');
    // Fields the shape leaves out keep these values; the amount starts at 1 because an anvil
    // input, shape "id", stores none.
    SavedSlot slot{-1, 1, -1.0f};
    if (parts.size() != shape.size()) return {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool ok = shape[i] == 'i'   ? Parse(parts[i], slot.id)
                        : shape[i] == 'a' ? Parse(parts[i], slot.amount)
                                          : Parse(parts[i], slot.durability);
        if (!ok) return {};
    }
    if (slot.empty()) return {};
    return slot;
}

std::vector<SavedSlot> List(std::string_view text, bool closed) {
    std::vector<SavedSlot> slots;
    std::vector<std::string_view> parts = Parts(text, '|');
    // Written lists end in "|", so "3/1/50|" splits into one slot and an empty rest; without the
    // pop each load would add an empty slot.
    if (closed && !parts.empty() && parts.back().empty()) parts.pop_back(); // what follows the last "|"
    for (std::string_view part : parts) {
        if (slots.size() == ContentsRecord::kMaxSlots) break;
        slots.push_back(Slot(part, "iad"));
    }
    return slots;
}

} // namespace

ContentsRecord::Kind ContentsRecord::KindOf(std::string_view name) {
    if (name == "Anvil") return Kind::Anvil;
    if (name == "Campfire" || name == "Furnace") return Kind::Smelting;
    if (name == "Storage Box") return Kind::Box;
    return Kind::None;
}

std::optional<ContentsRecord::Texts> ContentsRecord::Write(const std::string& name, const SavedSlots& slots) {
    Texts t{name, {}, {}, {}};
    switch (KindOf(name)) {
    case Kind::None: return std::nullopt;
    case Kind::Anvil:
        t.input = AnvilInput(slots.input);
        // The anvil has a single result, stored without a "|"; no loot at all is written as an
        // empty slot.
        t.loot = Triple(slots.loot.empty() ? SavedSlot{} : slots.loot.front());
        return t;
    case Kind::Smelting:
        t.fuel = Pair(slots.fuel);
        t.input = Pair(slots.input);
        break;
    case Kind::Box: break;
    }
    // Empty slots are written too, so each slot keeps its position in the list.
    for (const SavedSlot& slot : slots.loot) t.loot += Triple(slot) + "|";
    return t;
}

SavedSlots ContentsRecord::Read(Kind kind, const Texts& t) {
    SavedSlots slots;
    switch (kind) {
    case Kind::None: break;
    case Kind::Anvil:
        slots.input = Slot(t.input, "id");
        slots.loot = List(t.loot, false);
        // Leaves exactly one result, however many entries the text held.
        slots.loot.resize(1);
        break;
    case Kind::Smelting:
        slots.fuel = Slot(t.fuel, "ia");
        slots.input = Slot(t.input, "ia");
        slots.loot = List(t.loot, true);
        break;
    case Kind::Box: slots.loot = List(t.loot, true); break;
    }
    return slots;
}

} // namespace Emberwild
