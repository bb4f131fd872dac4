/*
 * Covers the small property records and the Value that wraps one of them with a name and a type.
 * The records are checked for clamping, ratios and random draws; the Value for its text, for
 * replacing its record, for its Changed event and for cloning. A Value takes a type tag and a
 * payload separately, so several tests turn on whether the two agree.
 */
#include "game/items/ItemPropertyRecords.h"
#include "game/items/ItemPropertyValue.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/LogCapture.h"
#include "engine/util/Random.h"

namespace Emberwild {
namespace {

using namespace ItemProperty;

TEST(ItemPropertyRecords, RangesClampWrittenValues) {
    IntRange ints(50, 0, 100);
    ints.SetCurrent(150);
    EXPECT_EQ(ints.Current(), 100);
    ints.SetCurrent(-4);
    EXPECT_EQ(ints.Current(), 0);

    // The lower bound is 0.5 and not 0, so writing 0 shows that clamping uses the record's own
    // minimum.
    FloatRange floats(1, 0.5f, 2);
    floats.SetCurrent(9);
    EXPECT_EQ(floats.Current(), 2);
    floats.SetCurrent(0);
    EXPECT_EQ(floats.Current(), 0.5f);
}

TEST(ItemPropertyRecords, RatiosAreFloatDivisionsAndZeroOverAZeroBase) {
    // Dividing 1 by 4 as integers would give 0, so this fails if the conversion to float is lost.
    // For the range records the base is the maximum: 1 in 0 to 3 gives one third.
    EXPECT_FLOAT_EQ(Int(1, 4).Ratio(), 0.25f);
    EXPECT_FLOAT_EQ(IntRange(1, 0, 3).Ratio(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Float(30, 60).Ratio(), 0.5f);
    EXPECT_FLOAT_EQ(FloatRange(1, 0, 4).Ratio(), 0.25f);
    EXPECT_EQ(Int(5, 0).Ratio(), 0.0f);
    EXPECT_EQ(IntRange(0, 0, 0).Ratio(), 0.0f);
    EXPECT_EQ(Float(5, 0).Ratio(), 0.0f);
    EXPECT_EQ(FloatRange(0, 0, 0).Ratio(), 0.0f);
}

TEST(ItemPropertyRecords, RandomIntExcludesItsMaximum) {
    // A fixed seed makes the draws repeat on each run, so the test cannot fail by chance on one
    // run and pass on the next.
    Engine::Random::InitState(7);
    RandomInt range(10, 20);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(range.RandomValue());
    // The set is sorted, so its first and last elements are the smallest and largest values drawn.
    // With 10 to 20 that is 10 and 19, and a size of 10 means no value between them was missed.
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 10u);
    // An empty or reversed range gives back its minimum, so 5 to 2 yields 5 and not an error.
    EXPECT_EQ(RandomInt(5, 5).RandomValue(), 5);
    EXPECT_EQ(RandomInt(5, 2).RandomValue(), 5);
}

// Unlike the integer range, the maximum counts as allowed here. A reversed range again returns its
// first number.
TEST(ItemPropertyRecords, RandomFloatStaysInsideBothBounds) {
    Engine::Random::InitState(3);
    RandomFloat range(1, 2);
    for (int i = 0; i < 1000; ++i) {
        float value = range.RandomValue();
        EXPECT_GE(value, 1.0f);
        EXPECT_LE(value, 2.0f);
    }
    EXPECT_EQ(RandomFloat(3, 3).RandomValue(), 3.0f);
    EXPECT_EQ(RandomFloat(3, 1).RandomValue(), 3.0f);
}

TEST(ItemPropertyValue, TextDependsOnTheKind) {
    struct Case {
        Type type;
        Payload payload;
        std::string text;
    };
    // Ranges print current and maximum and leave the minimum out, so IntRange(3, 0, 12) reads "3 /
    // 12". Random kinds print both bounds, which is why -8 and -2 read "-8 - -2". Kinds without a
    // printable value, Sound and None, fall back to the property's name.
    const std::vector<Case> cases{
        {Type::Bool, true, "True"},
        {Type::Bool, false, "False"},
        {Type::Int, Int(7, 10), "7"},
        {Type::IntRange, IntRange(3, 0, 12), "3 / 12"},
        {Type::RandomInt, RandomInt(-8, -2), "-8 - -2"},
        {Type::Float, Float(80, 100), "80"},
        {Type::FloatRange, FloatRange(0.5f, 0, 1.5f), "0.5 / 1.5"},
        {Type::RandomFloat, RandomFloat(1, 2.25f), "1 - 2.25"},
        {Type::String, std::string("Charcoal"), "Charcoal"},
        {Type::Sound, SoundRef{"Sounds/Eat"}, "Prop"},
        {Type::None, false, "Prop"},
    };
    for (const Case& c : cases) EXPECT_EQ(Value::Make("Prop", c.type, c.payload)->ToString(), c.text);
}

TEST(ItemPropertyValue, SetValueReplacesTheWholeRecordAndSendsOnRequest) {
    auto value = Value::Make("Durability", Type::Float, Float(60, 60));
    int sent = 0;
    Value* sentValue = nullptr;
    value->Changed.AddListener([&](Value& v) {
        ++sent;
        sentValue = &v;
    });
    // The last argument decides whether Changed is sent. With false the value is still stored, but
    // listeners learn nothing of it.
    value->SetValue(Type::Float, Float(59, 60), false);
    EXPECT_EQ(value->Float(), Float(59, 60));
    EXPECT_EQ(sent, 0);
    // The second number changes too, from 60 to 70, so the write replaces the whole record and not
    // just its current part.
    value->SetValue(Type::Float, Float(58, 70), true);
    EXPECT_EQ(value->Float(), Float(58, 70));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(sentValue, value.get());
}

TEST(ItemPropertyValue, SetValueOfTheWrongKindIsRefusedWithAWarning) {
    Engine::LogCapture log;
    auto value = Value::Make("Durability", Type::Float, Float(60, 60));
    int sent = 0;
    value->Changed.AddListener([&](Value&) { ++sent; });
    // The tag says Float but the payload is an Int. The mismatch is refused as a whole: the old
    // record stays, Changed is not sent although it was asked for, and one warning is logged.
    value->SetValue(Type::Float, Int(1, 2), true);
    EXPECT_EQ(value->Float(), Float(60, 60));
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, Engine::LogLevel::Warning);
}

TEST(ItemPropertyValue, CloneCopiesFieldsButNotListeners) {
    auto original = Value::Make("Magazine", Type::IntRange, IntRange(12, 0, 12));
    int originalSent = 0;
    original->Changed.AddListener([&](Value&) { ++originalSent; });
    auto clone = original->GetClone();
    EXPECT_EQ(clone->Name(), "Magazine");
    EXPECT_EQ(clone->Type(), Type::IntRange);
    EXPECT_EQ(clone->IntRange(), IntRange(12, 0, 12));
    // Sends from the clone on purpose: the listener on the original must stay silent and the
    // original must keep its 12.
    clone->SetValue(Type::IntRange, IntRange(5, 0, 12), true);
    EXPECT_EQ(original->IntRange().Current(), 12);
    EXPECT_EQ(originalSent, 0);
}

} // namespace
} // namespace Emberwild
