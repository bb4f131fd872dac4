/*
 * Checks that placed pieces survive being written as four parallel texts, and that a damaged
 * record is refused as a whole. Entry n of the ids, types, positions and rotations together
 * describes piece n, so one missing or broken entry would shift or spoil the others. Read takes a
 * predicate for allowed positions and gives its reason through error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/persistence/PlacementRecord.h"

using namespace Emberwild;
using Engine::Quaternion;
using Texts = PlacementRecord::Texts;

namespace {

// The map is a square reaching 1000 from the origin on x and z; height is not limited. A NaN fails
// the comparison and so counts as outside.
bool InMap(Engine::Vector3 p) { return std::fabs(p.x) <= 1000.0f && std::fabs(p.z) <= 1000.0f; }

TEST(PlacementRecord, TwoPiecesWriteAsTheFourTextsAndReadBackExactly) {
    PlacementRecord record;
    record.entries = {{0, "Campfire", {10.5f, 3.0f, -7.25f}, Quaternion::Identity()},
                      {1, "Storage Box", {0.1f, 3.0f, -7.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f)}};
    const Texts t = record.Write();
    EXPECT_EQ(t.ids, "0/1/");
    EXPECT_EQ(t.types, "Campfire/Storage Box/");
    // Only the positions are compared as text; the rotation is compared as a number below, since
    // its digits come out of trigonometry.
    EXPECT_TRUE(t.positions.starts_with("10.5/3/-7.25|0.1/3/-7|")) << t.positions << " (shortest, no locale)";
    std::string error;
    const auto read = PlacementRecord::Read(t, InMap, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[1].type, "Storage Box");
    EXPECT_EQ(read->entries[1].position.x, 0.1f) << "a float survives its text";
    EXPECT_EQ(read->entries[1].rotation.y, record.entries[1].rotation.y);
    EXPECT_TRUE(PlacementRecord::Read({}, InMap, error)->entries.empty()) << "no record places nothing";
}

TEST(PlacementRecord, ARecordThatCannotBeTrustedIsRefusedWhole) {
    // Each case below takes this record and spoils one thing, so a refusal can have just that
    // cause.
    const Texts good{"0/1/", "Wall/Wall/", "1/2/3|4/5/6|", "0/0/0/1|0/0/0/1|"};
    struct Case {
        const char* why;
        Texts texts;
    } cases[] = {
        {"an entry short", {"0/1/", "Wall/Wall/", "1/2/3|", good.rotations}},
        {"a torn last entry", {good.ids, good.types, "1/2/3|4/5/6", good.rotations}},
        {"not a number", {good.ids, good.types, "1/x/3|4/5/6|", good.rotations}},
        {"not finite", {good.ids, good.types, "1/nan/3|4/5/6|", good.rotations}},
        {"too few parts", {good.ids, good.types, "1/2|4/5/6|", good.rotations}},
        {"outside the map", {good.ids, good.types, "1/2/3|4000/5/6|", good.rotations}},
        {"a zero rotation", {good.ids, good.types, good.positions, "0/0/0/0|0/0/0/1|"}},
        {"a rotation not of unit length", {good.ids, good.types, good.positions, "0/0/0/2|0/0/0/1|"}},
        {"numbers out of order", {"0/5/", good.types, good.positions, good.rotations}},
        {"a piece without a name", {good.ids, "Wall//", good.positions, good.rotations}},
    };
    std::string error;
    // The unspoiled record has to pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(PlacementRecord::Read(good, InMap, error)) << error;
    for (const Case& c : cases) {
        // Emptied before each read, so a reason left by the previous case cannot stand in for a
        // missing one.
        error.clear();
        EXPECT_FALSE(PlacementRecord::Read(c.texts, InMap, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

} // namespace
