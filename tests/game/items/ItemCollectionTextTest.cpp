/*
 * Checks the text form of a list of item holders in both directions. A table of input strings goes
 * through Read, and real holders filled from a small database go through Write and then back
 * through Read. The text holds three fields split by '|', for ids, stacks and durabilities, and
 * position n in each field belongs to holder n. An id of -1 marks an empty holder, and a
 * durability of -1 marks an item without one.
 */
#include "game/items/ItemCollectionText.h"

#include <gtest/gtest.h>

#include "tests/game/items/ItemFixtures.h"

namespace Emberwild::ItemCollectionText {
// Has to sit in the namespace of Entry, because GoogleTest finds PrintTo by argument-dependent
// lookup. Without it a failed comparison would show raw bytes in place of the three numbers.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.Id << ", " << e.Stack << ", " << e.Durability << "}";
}
} // namespace Emberwild::ItemCollectionText

namespace Emberwild::Testing {
namespace {

using ItemCollectionText::Entry;

// The text in why becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
struct ReadCase {
    const char* why;
    const char* text;
    bool readable;
    std::vector<Entry> entries;
    // Counts numbers that could not be read, not entries lost: the entry stays in the list with a
    // fallback value. Rows that expect no such number leave this out.
    int unparsable = 0;
};

class ReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, ReadAsTheSaveMeant) {
    const ReadCase& c = GetParam();
    const auto parsed = ItemCollectionText::Read(c.text);
    ASSERT_EQ(parsed.has_value(), c.readable);
    // An unreadable text has no result to look into, so the checks below would dereference an
    // empty optional.
    if (!parsed) return;
    EXPECT_EQ(parsed->Entries, c.entries);
    EXPECT_EQ(parsed->Unparsable, c.unparsable);
}

// Fields are read by column: in TheWrittenExample the third numbers are 12, 1 and 80, which give
// {12, 1, 80}. The id field sets the number of entries, so "7,8,|5,|" yields two, the second with
// stack 1 and durability -1. A missing stack reads as 1, while one that is present but unparsable
// reads as 0 and is counted.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCases,
    ::testing::Values(ReadCase{"OneEntry", "7,|5,|-1,", true, {{7, 5, -1}}},
                      ReadCase{"TheWrittenExample",
                               "7,-1,12,3,|5,-1,1,1,|-1,-1,80,-1,",
                               true,
                               {{7, 5, -1}, {-1, -1, -1}, {12, 1, 80}, {3, 1, -1}}},
                      ReadCase{"TwoFieldsOnly", "7,|5,", false, {}}, ReadCase{"Empty", "", false, {}},
                      ReadCase{"NoEntries", "||", true, {}},
                      ReadCase{"AFourthFieldIsIgnored", "1,|2,|3,|9,", true, {{1, 2, 3}}},
                      ReadCase{
                          "AnUnparsableIdIsNoItemNotItemZero", "x,7,|5,5,|-1,-1,", true, {{-1, 5, -1}, {7, 5, -1}}, 1},
                      ReadCase{"AnIdOutOfIntRangeIsUnparsable", "99999999999,|1,|-1,", true, {{-1, 1, -1}}, 1},
                      ReadCase{"AnUnparsableStackReadsZero", "7,|five,|-1,", true, {{7, 0, -1}}, 1},
                      ReadCase{"ShorterFieldsReadOneAndNone", "7,8,|5,|", true, {{7, 5, -1}, {8, 1, -1}}},
                      ReadCase{"ADurabilityWithAFractionIsRounded", "12,|1,|35.6,", true, {{12, 1, 36}}},
                      ReadCase{"AnUnparsableDurabilityIsNone", "12,|1,|1e99,", true, {{12, 1, -1}}, 1},
                      ReadCase{"SpacesAreNotNumbers", " 7,|5,|-1,", true, {{-1, 5, -1}}, 1}),
    [](const auto& info) { return std::string(info.param.why); });

CollectionUtils::HolderList Holders(int count) {
    CollectionUtils::HolderList holders;
    // Each position gets a holder of its own, so filling one leaves the others empty.
    for (int i = 0; i < count; ++i) holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

TEST(ItemCollectionText, WritesEveryHolderAndReadsItsOwnTextBack) {
    std::string empty;
    for (int i = 0; i < 24; ++i) empty += "-1,";
    EXPECT_EQ(ItemCollectionText::Write(Holders(24)), empty + "|" + empty + "|" + empty);

    auto database = std::make_shared<ItemDatabase>(std::vector<ItemCategory>{
        ItemCategory("All", {MakeItem("Rock", 20), MakeItem("Axe", 1, {Durability(79.6f, 100)})})});
    ItemDataPtr rock, axe;
    database->FindItemByName("Rock", rock);
    database->FindItemByName("Axe", axe);
    CollectionUtils::HolderList holders = Holders(3);
    int added = 0;
    holders[0]->TryAddItem(rock, 5, added);
    holders[2]->TryAddItem(axe, 1, added);
    const std::string text = ItemCollectionText::Write(holders);
    // Rock has no durability and writes -1; the axe's 79.6 is rounded to 80. The empty middle
    // holder still writes its placeholders, which keeps the axe in position 2.
    EXPECT_EQ(text, "0,-1,1,|5,-1,1,|-1,-1,80,") << "item 0 is a valid id; durability is whole";
    EXPECT_EQ(ItemCollectionText::Read(text)->Entries, (std::vector<Entry>{{0, 5, -1}, {-1, -1, -1}, {1, 1, 80}}));
}

} // namespace
} // namespace Emberwild::Testing
