/*
 * Runs ParseScript on single timed lines for the item and crafting verbs and checks the event or
 * the warning that comes back. A good line must give one Item event with its verb, name,
 * collection and amount split apart, and log nothing. A bad line must give no event and log one
 * warning. Both tests walk a table, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include "apps/emberwild/InputScript.h"
#include "engine/core/LogCapture.h"

using namespace Engine;
using Emberwild::Driver::ParseScript;
using Emberwild::Driver::ScriptEvent;

namespace {

TEST(ItemLinesTest, ItemAndCraftingLinesKeepNamesWithSpacesAndTheirNumbers) {
    // The number after a give name ends that name: "Stone Axe 2" splits into "Stone Axe" and 2. A
    // word after the number is the collection, which is Inventory when left out.
    const struct {
        const char* line;
        const char* verb;
        const char* name;
        const char* collection;
        int amount;
    } good[] = {
        {"1 give Stone Axe 2", "give", "Stone Axe", "Inventory", 2},
        {"1 give Wood 5 Hotbar", "give", "Wood", "Hotbar", 5},
        {"1 tab Tools", "tab", "Tools", "", 0},
        {"1 recipe Stone Pickaxe", "recipe", "Stone Pickaxe", "", 0},
        {"1 craftcancel 0", "craftcancel", "", "", 0},
        {"1 itemtext Equipment 36,|1,|100,", "itemtext", "36,|1,|100,", "Equipment", 0},
    };
    for (const auto& g : good) {
        // The capture has to exist before ParseScript runs, and a new one per row keeps one row's
        // entries from counting against the next.
        LogCapture log;
        const auto events = ParseScript(g.line);
        // The assert stops here on an empty result, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(events.size(), 1u) << g.line;
        const ScriptEvent& e = events.front();
        EXPECT_EQ(e.kind, ScriptEvent::Kind::Item) << g.line;
        EXPECT_EQ(e.verb, g.verb) << g.line;
        EXPECT_EQ(e.name, g.name) << g.line;
        EXPECT_EQ(e.collection, g.collection) << g.line;
        EXPECT_EQ(e.amount, g.amount) << g.line;
        EXPECT_TRUE(log.entries().empty()) << g.line;
    }
}

TEST(ItemLinesTest, BadArgumentsAreOneWarningNamingTheLine) {
    // In "give 5" the 5 counts as the amount, so the name is what is missing. 99999999999 does not
    // fit a 32-bit int and gets the same answer as a missing amount.
    const struct {
        const char* line;
        const char* why;
    } bad[] = {
        {"1 give Wood", "give needs <item name> <amount> [<collection>]"},
        {"1 give 5", "give needs an item name"},
        {"1 give Wood 0", "the amount must be at least 1"},
        {"1 give Wood 99999999999", "give needs <item name> <amount> [<collection>]"},
        {"1 tab", "tab needs a display name"},
        {"1 recipe", "recipe needs an item name"},
        {"1 craftcancel -1", "craftcancel needs a queue position (0 or more)"},
        {"1 craftcancel first", "craftcancel needs a queue position (0 or more)"},
        {"1 itemtext Pocket 1,|1,|-1,", "itemtext needs Inventory, Hotbar or Equipment"},
        {"1 itemtext Hotbar", "itemtext needs a text"},
    };
    for (const auto& b : bad) {
        LogCapture log;
        EXPECT_TRUE(ParseScript(std::string("\n") + b.line).empty()) << b.line;
        EXPECT_EQ(log.entries().size(), 1u) << b.line;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("[Script] - line 2 skipped: ") + b.why)) << b.line;
    }
}

} // namespace
