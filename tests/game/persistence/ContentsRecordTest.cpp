/*
 * Checks how the slots of stations and boxes are turned into texts and back. The piece's name
 * decides the kind, and the kind decides the shape of the fuel, input and loot texts; Write picks
 * it from the name, while Read is told the kind. Good contents must come back equal, and a damaged
 * entry must come back as an empty slot, never as another item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/persistence/ContentsRecord.h"

using namespace Emberwild;
using Kind = ContentsRecord::Kind;

namespace {

TEST(ContentsRecord, EachKindWritesItsSlotsInItsShapeAndReadsThemBack) {
    // A slot is item id, amount and durability, with -1 for an item that does not wear. Id 0 is a
    // real item, so an empty slot needs -1 as its id.
    const SavedSlot wood{0, 12, -1}, axe{7, 1, 37.5f};
    const SavedSlots smelting{wood, {3, 4, -1}, {axe, {}, {5, 2, 0.1f}}};
    const auto furnace = ContentsRecord::Write("Furnace", smelting);
    ASSERT_TRUE(furnace);
    // Fuel and input are written as id/amount without durability; loot has three parts and a bar
    // after each entry. The empty middle slot is written out as -1/-1/-1, so the third item keeps
    // its place.
    EXPECT_EQ(*furnace, (ContentsRecord::Texts{"Furnace", "0/12", "3/4", "7/1/37.5|-1/-1/-1|5/2/0.1|"}));
    EXPECT_EQ(ContentsRecord::Read(Kind::Smelting, *furnace), smelting);

    const SavedSlots anvil{{}, axe, {{8, 1, 12.25f}}};
    const auto written = ContentsRecord::Write("Anvil", anvil);
    ASSERT_TRUE(written);
    // The anvil's input is id/durability, with no amount: 7/37.5 reads back as one piece of item
    // 7.
    EXPECT_EQ(written->input, "7/37.5") << "the input keeps its wear";
    EXPECT_EQ(written->loot, "8/1/12.25");
    EXPECT_EQ(ContentsRecord::Read(Kind::Anvil, *written), anvil);

    const SavedSlots box{{}, {}, {{}, {}, wood}};
    const auto boxed = ContentsRecord::Write("Storage Box", box);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->loot, "-1/-1/-1|-1/-1/-1|0/12/-1|");
    EXPECT_EQ(ContentsRecord::Read(Kind::Box, *boxed), box);

    EXPECT_FALSE(ContentsRecord::Write("Wooden Wall", box)) << "a piece without contents";
    // Write still gives a record for a NaN durability; it is Read that turns the entry into an
    // empty slot.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ContentsRecord::Read(Kind::Box, *ContentsRecord::Write("Storage Box", {{}, {}, {{4, 1, nan}}})).loot,
              std::vector<SavedSlot>{SavedSlot{}})
        << "a NaN durability written is no item read";
}

// A record changed by hand or torn never fills a slot with something it does not name.
TEST(ContentsRecord, AnEntryThatIsNotWholeIsAnEmptySlot) {
    struct Case {
        const char* loot;
        SavedSlot first;
    };
    const Case cases[] = {
        {"", {}},                     // an empty text: no slots at all (checked below)
        {"|", {}},                    // an empty entry, not item 0
        {"4/3/-1|", {4, 3, -1}},      // the good form
        {"4/0/-1|", {}},              // no amount
        {"4/-2/-1|", {}},             // a negative amount
        {"4/3|", {}},                 // a part missing
        {"4/3/-1/9|", {}},            // a part too many
        {"4/x/-1|", {}},              // a word
        {"4/3/37.5|", {4, 3, 37.5f}}, // a fractional durability stays fractional
        {"4/3/inf|", {}},             // not finite
        {"4/3/1e40|", {}},            // out of range for a float
        {" 4/3/-1|", {}},             // a space
        {"99999999999/1/-1|", {}},    // an id past int
    };
    for (const Case& c : cases) {
        const SavedSlots read = ContentsRecord::Read(Kind::Box, {"Storage Box", "", "", c.loot});
        // An empty text yields no slots, so there is no first slot to compare and loot[0] would be
        // out of range.
        if (std::string(c.loot).empty()) {
            EXPECT_TRUE(read.loot.empty());
            continue;
        }
        ASSERT_FALSE(read.loot.empty()) << c.loot;
        EXPECT_EQ(read.loot[0], c.first) << c.loot;
    }
    const SavedSlots smelting = ContentsRecord::Read(Kind::Smelting, {"Campfire", "", "2/", "-1/-1|"});
    EXPECT_TRUE(smelting.fuel.empty()) << "an empty fuel text";
    EXPECT_TRUE(smelting.input.empty()) << "a cut pair";
    std::string endless;
    // The text names 1000 valid entries, but reading stops at kMaxSlots, so a record's length
    // cannot decide how much is allocated.
    for (int i = 0; i < 1000; ++i) endless += "1/1/-1|";
    EXPECT_EQ(ContentsRecord::Read(Kind::Box, {"Storage Box", "", "", endless}).loot.size(), ContentsRecord::kMaxSlots);
}

TEST(ContentsRecord, PieceNamesWithContentsAreTheStationsAndTheStorageBox) {
    EXPECT_EQ(ContentsRecord::KindOf("Anvil"), Kind::Anvil);
    EXPECT_EQ(ContentsRecord::KindOf("Campfire"), Kind::Smelting);
    EXPECT_EQ(ContentsRecord::KindOf("Furnace"), Kind::Smelting);
    EXPECT_EQ(ContentsRecord::KindOf("Storage Box"), Kind::Box);
    EXPECT_EQ(ContentsRecord::KindOf("Sleeping Bag"), Kind::None);
}

} // namespace
