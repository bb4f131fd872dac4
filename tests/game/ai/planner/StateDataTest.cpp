/*
 * Checks StateValue, which holds a bool, int, float or string, and StateData, a set of such values
 * under string keys. The text form ties them together: values match when their texts are equal,
 * and two states share an entry when key and text agree. The StateData tests fill states with Add,
 * merge them with the static override functions and read them back with Find, and also check when
 * two states share one dictionary.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "game/ai/planner/StateData.h"

namespace Emberwild::AI {
namespace {

// Matching rests on these texts, so a change of form changes which states match. Floats print
// short: 1.0f gives "1", the same as the int 1.
TEST(StateValueTest, TextFormsAreFixed) {
    const struct {
        StateValue value;
        const char* text;
    } cases[] = {
        {true, "True"},      {false, "False"}, {0, "0"},         {-42, "-42"},       {1.0f, "1"},
        {0.5f, "0.5"},       {0.1f, "0.1"},    {1e10f, "1e+10"}, {"as is", "as is"}, {std::string("True"), "True"},
        {std::string(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

// Types don't count, only texts: 1 and 1.0f both read "1" and match, while 0 reads "0" and false
// reads "False". Case counts too, so true does not match "true".
TEST(StateValueTest, ValuesMatchByTextForm) {
    const struct {
        StateValue a, b;
        bool match;
    } cases[] = {
        {true, "True", true}, {false, "False", true}, {true, false, false}, {true, "true", false}, {1, 1.0f, true},
        {1, 1.5f, false},     {0.5, "0.5", true},     {2, "2", true},       {0, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.Matches(c.b), c.match) << c.a.Text() << " against " << c.b.Text();
}

TEST(StateValueTest, KeepsTheBoxedValue) {
    EXPECT_EQ(std::get<bool>(StateValue(true).Value()), true);
    EXPECT_EQ(std::get<int>(StateValue(7).Value()), 7);
    EXPECT_EQ(std::get<float>(StateValue(0.25).Value()), 0.25f);
    // In C++ a string literal converts to bool more readily than to std::string, so this guards
    // against "x" being stored as true.
    EXPECT_EQ(std::get<std::string>(StateValue("x").Value()), "x");
}

TEST(StateDataTest, AddingAKeyTwiceKeepsTheFirstValueAndLogs) {
    Engine::LogCapture log;
    StateData data;
    EXPECT_TRUE(data.Add("Is Hungry", true));
    EXPECT_FALSE(data.Add("Is Hungry", false));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[StateData] - The key 'Is Hungry' is already present"));
    // Find gives null for an absent key, so the pointer is checked before it is used.
    ASSERT_NE(data.Find("Is Hungry"), nullptr);
    EXPECT_EQ(data.Find("Is Hungry")->Text(), "True");
    EXPECT_EQ(data.size(), 1u);
    EXPECT_EQ(data.Find("never interned key"), nullptr);

    data.Clear();
    EXPECT_TRUE(data.empty());
    // Clear forgets the keys as well, so the Add that was refused above now succeeds.
    EXPECT_TRUE(data.Add("Is Hungry", false));
}

// Unlike Add, overriding replaces a present key and adds an absent one. Here two keys change their
// value and two are new, which makes four entries.
TEST(StateDataTest, OverridingSetsOrAddsEveryEntry) {
    StateData world;
    world.Add("Player in sight", false);
    world.Add("Is Hungry", true);
    StateData::OverrideValue("Player in sight", true, world);
    StateData::OverrideValue("Next To Food", true, world);

    StateData effects;
    effects.Add("Is Hungry", false);
    effects.Add("Is Player Dead", "True");
    StateData::OverrideValues(effects, world);

    const struct {
        const char* key;
        const char* text;
    } expected[] = {
        {"Player in sight", "True"}, {"Is Hungry", "False"}, {"Next To Food", "True"}, {"Is Player Dead", "True"}};
    ASSERT_EQ(world.size(), std::size(expected));
    for (const auto& e : expected) {
        ASSERT_NE(world.Find(e.key), nullptr) << e.key;
        EXPECT_EQ(world.Find(e.key)->Text(), e.text) << e.key;
    }
    // Source and target are the same object, so entries are written while they are being read; the
    // size must stay at four.
    StateData::OverrideValues(world, world);
    EXPECT_EQ(world.size(), std::size(expected));
}

// A StateData made from a StateDictionary writes through to it, while copying a StateData gives
// the copy storage of its own.
TEST(StateDataTest, AWrapperSharesItsDictionaryAndACopyDoesNot) {
    StateData owner;
    owner.Add("Is Hungry", true);
    StateDictionary shared = owner.Dictionary();
    StateData wrapper(shared);
    StateData::OverrideValue("Is Hungry", false, wrapper);
    wrapper.Add("Next To Food", true);
    EXPECT_EQ(shared.size(), 2u);
    EXPECT_EQ(StateData(shared).Find("Is Hungry")->Text(), "False");

    StateData copy = wrapper;
    StateData::OverrideValue("Is Hungry", true, copy);
    EXPECT_EQ(wrapper.Find("Is Hungry")->Text(), "False");
    EXPECT_EQ(copy.size(), 2u);

    copy = wrapper;
    wrapper = copy; // assigning to a wrapper stops the sharing
    // Wrapper and dictionary both held "False" before this write, so finding "False" in the
    // dictionary afterwards shows that the write went elsewhere.
    StateData::OverrideValue("Is Hungry", true, wrapper);
    EXPECT_EQ(StateData(shared).Find("Is Hungry")->Text(), "False");
}

// One shared entry is enough: in the fourth case "a" is missing from the offer, but "b" agrees and
// the states match. An empty state on either side matches nothing, so an empty wish does not count
// as met.
TEST(StateDataTest, AnEntryMatchesOnKeyAndText) {
    const auto state = [](std::initializer_list<std::pair<const char*, StateValue>> entries) {
        StateData data;
        for (const auto& [key, value] : entries) data.Add(key, value);
        return data;
    };
    const struct {
        StateData wanted, offered;
        bool match;
    } cases[] = {
        {state({{"a", true}}), state({{"a", true}}), true},
        {state({{"a", false}}), state({{"a", true}}), false},
        {state({{"a", true}}), state({{"b", true}}), false},
        {state({{"a", true}, {"b", false}}), state({{"c", true}, {"b", false}}), true},
        {state({{"a", true}}), state({{"a", "True"}}), true},
        {state({{"n", 1}}), state({{"n", 1.0f}}), true},
        {state({}), state({{"a", true}}), false},
        {state({{"a", true}}), state({}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StateData::HasMatchingEntry(cases[i].wanted, cases[i].offered), cases[i].match) << "case " << i;
}

} // namespace
} // namespace Emberwild::AI
