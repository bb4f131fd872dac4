/*
 * Turns holders into three parallel lists of numbers and back, matched by position. Write has
 * AppendEntry add one number to each field for each holder, so the three fields keep the same
 * count. Read splits the text by bar and then by comma, and lets the ids field decide how many
 * entries there are. A piece that does not parse never stops the read: it takes a fallback value
 * and is counted in Unparsable.
 */
#include "game/items/ItemCollectionText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Emberwild::ItemCollectionText {
namespace {

// Keeps empty pieces, so "7,-1," gives "7", "-1" and "". The views point into the given text and
// are valid only as long as it is.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::optional<int> WholeNumber(std::string_view piece) {
    int value = 0;
    // from_chars succeeds on a leading number and stops there, so the end is compared too: "12x"
    // is refused, not read as 12.
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    return value;
}

// Durability is written whole, but a value with a fraction still reads, rounded.
std::optional<int> RoundedNumber(std::string_view piece) {
    if (std::optional<int> whole = WholeNumber(piece)) return whole;
    double value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size() || piece.empty() || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    // Checked before the cast, since converting a double outside int's range is undefined;
    // 99999999999 fails as a whole number, parses as a double and is refused here.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

// The piece `index` of a field, or null when the field has no such piece or it is empty.
std::optional<std::string_view> Piece(const std::vector<std::string_view>& field, std::size_t index) {
    if (index >= field.size() || field[index].empty()) return std::nullopt;
    return field[index];
}

void AppendEntry(std::string (&fields)[3], const ItemHolder* holder) {
    const SavableItem* item = holder && holder->HasItem() ? holder->CurrentItem().get() : nullptr;
    int durability = kNone;
    // Live durability can have a fraction, and only the rounded value is saved: 79.6 is written as
    // 80.
    if (std::shared_ptr<ItemProperty::Value> value; item && item->FindPropertyValue("Durability", value))
        durability = static_cast<int>(std::lround(value->Float().Current()));
    fields[0] += std::to_string(item ? item->Id() : kNone) + ",";
    fields[1] += std::to_string(item ? item->CurrentInStack() : kNone) + ",";
    fields[2] += std::to_string(durability) + ",";
}

} // namespace

std::string Write(const CollectionUtils::HolderList& holders) {
    std::string fields[3];
    for (const ItemHolderPtr& holder : holders) AppendEntry(fields, holder.get());
    return fields[0] + "|" + fields[1] + "|" + fields[2];
}

// "7,-1,|5,|" gives two entries: item 7 with stack 5, and an empty holder whose missing stack
// reads 1. Neither has durability, and Unparsable stays 0.
std::optional<Parsed> Read(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, '|');
    if (parts.size() < 3) return std::nullopt;
    const auto ids = Split(parts[0], ','), stacks = Split(parts[1], ','), durabilities = Split(parts[2], ',');
    Parsed parsed;
    // Stops one short because the last piece is the empty text after the final comma.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        Entry entry;
        // Ids do not go through Piece, so an empty id between two commas counts as unparsable,
        // while an empty stack or durability just keeps its default.
        const std::optional<int> id = WholeNumber(ids[i]);
        if (id) entry.Id = *id;
        if (const auto piece = Piece(stacks, i)) {
            const std::optional<int> stack = WholeNumber(*piece);
            entry.Stack = stack.value_or(0);
            parsed.Unparsable += stack ? 0 : 1;
        }
        if (const auto piece = Piece(durabilities, i)) {
            const std::optional<int> durability = RoundedNumber(*piece);
            entry.Durability = durability.value_or(kNone);
            parsed.Unparsable += durability ? 0 : 1;
        }
        parsed.Unparsable += id ? 0 : 1;
        parsed.Entries.push_back(entry);
    }
    return parsed;
}

} // namespace Emberwild::ItemCollectionText
