#pragma once
// The text form of a saved collection: three fields joined by "|" (ids,
// stacks, durabilities), each a list of decimal integers every one of which
// ends with ","; an empty holder is "-1" in all three. Example, a hotbar of
// 5 × item 7, nothing, item 12 at durability 80 and item 3:
//     7,-1,12,3,|5,-1,1,1,|-1,-1,80,-1,
// Pure functions: the inventory controller applies what Read returns.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/CollectionUtils.h"

namespace Emberwild::ItemCollectionText {

inline constexpr int kNone = -1; // an empty holder's id, an item without durability

struct Entry {
    int Id = kNone;
    int Stack = 1;          // a missing stack reads 1
    int Durability = kNone; // whole units; a missing one reads kNone
    bool operator==(const Entry&) const = default;
};

struct Parsed {
    std::vector<Entry> Entries; // one per piece of the ids field but its last
    int Unparsable = 0;         // pieces that were not whole numbers in int range
};

std::string Write(const CollectionUtils::HolderList& holders);
// Null when the text has fewer than three fields. An id that does not parse
// reads as an empty holder (never as item 0); a stack that does not parse
// reads 0 and a durability that does not parse reads kNone. No piece beyond
// the end of a shorter field is read.
std::optional<Parsed> Read(std::string_view text);

} // namespace Emberwild::ItemCollectionText
