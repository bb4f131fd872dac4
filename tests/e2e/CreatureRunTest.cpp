// Headless runs from the menu: a cannibal that comes from behind and hits, a
// deer that bolts, and a patrolling cannibal that goes to look at a gunshot.
#include <cmath>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;
using nlohmann::json;

// Points into `state`, so the document must stay alive while the pointer is in use. With several
// creatures of one name, the first in the object list is returned.
const json* Creature(const json& state, const std::string& name) {
    for (const json& object : state["world"]["objects"])
        if (object["kind"] == "creature" && object["name"] == name) return &object;
    return nullptr;
}

// Uses elements 0 and 2, x and z, so a difference in height on sloping ground does not count as
// distance.
float Flat(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Adds each comparison as 0 or 1, giving the number of calls sent under that method name.
int Sent(const json& state, const std::string& method) {
    int count = 0;
    for (const json& call : state["net"]["sent"]) count += call["method"] == method;
    return count;
}

// The player faces +z; the cannibal stands 10 m behind, the deer 6 m aside.
constexpr const char* kAmbush = "4.0 teleport -40 ground -50\n4.0 look 0 0\n"
                                "4.2 spawn Animals/Cannibal -40 ground -60 0\n"
                                "4.2 spawn Animals/Deer -34 ground -50 0\n";

TEST_F(HeadlessRun, ACannibalFromBehindRunsInAndHitsWhileADeerBolts) {
    // One script is played twice and sampled at two moments: at 5.0 s, 0.8 s after both creatures
    // appear, to catch the chase, and at 8.6 s, when blows have landed.
    const std::string script = std::string(kIntoTheMap) + kAmbush;
    const json running = Run("ambush-run", script, 5.0);
    const json* cannibal = Creature(running, "Cannibal");
    const json* deer = Creature(running, "Deer");
    ASSERT_NE(cannibal, nullptr);
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ((*cannibal)["goal"], "KillPlayer");
    EXPECT_EQ((*cannibal)["action"], "Chase");
    EXPECT_EQ((*cannibal)["movement"], "Running");
    EXPECT_EQ((*cannibal)["animator"]["Run"], true);
    // Comparing the whole array demands the player as the sole target, so a cannibal that also
    // picked the deer would fail.
    EXPECT_EQ((*cannibal)["targets"], json::array({"Player"}));
    EXPECT_EQ((*deer)["goal"], "AvoidPlayer");
    EXPECT_EQ((*deer)["action"], "Flee");
    EXPECT_GT(Flat((*deer)["position"], running["player"]["position"]), 8.0f) << "it ran from 6 m away";

    const json hit = Run("ambush-hit", script, 8.6);
    const float health = hit["player"]["health"].get<float>();
    // Some damage must have been done, because zero hits would also pass as a whole number of
    // steps below.
    EXPECT_LT(health, 100.0f);
    // A hit costs 25 * (1 - 0.1) = 22.5. One hit leaves 77.5 and two leave 55, so the lost health
    // divided by 22.5 must be whole. The number of hits is left open, as it depends on timing.
    const float steps = (100.0f - health) / 22.5f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "25 a hit, less the player's 0.1 resistance: " << health;
    EXPECT_EQ(Creature(hit, "Cannibal")->at("action"), "Attack");
    // The others hear each change of gait once, not once a frame.
    EXPECT_LE(Sent(hit, "RpcRunAnim"), 4);
    // A lower bound only: each hit that landed needs an attack animation sent, but a swing may
    // still be under way when the run ends.
    EXPECT_GE(Sent(hit, "RpcAttackAnim"), static_cast<int>(std::round(steps)));
}

TEST_F(HeadlessRun, APatrollingCannibalWalksToAGunshotItHears) {
    // 40 m east of it: beyond its 15 m of patrol points, within its 50 m of hearing.
    const std::string patrol = std::string(kIntoTheMap) + "4.0 teleport -40 ground -50\n4.0 look 0 0\n"
                                                          "4.2 spawn Animals/Cannibal -40 ground -90 180\n";
    // The quiet run is the control: both scripts are the same but for the gunshot line, so a
    // difference in where the cannibal ends up comes from the sound.
    const json quiet = Run("no-gunshot", patrol, 12.0);
    const json heard = Run("gunshot", patrol + "5.0 gunshot 0 14 -90\n", 12.0);
    EXPECT_TRUE(quiet["world"]["gunshot"].is_null());
    ASSERT_TRUE(heard["world"]["gunshot"].is_object());
    const json shot = heard["world"]["gunshot"]["position"];
    EXPECT_EQ(shot, json::array({0.0f, 14.0f, -90.0f}));
    const json* before = Creature(quiet, "Cannibal");
    const json* after = Creature(heard, "Cannibal");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ((*after)["action"], "Patrol");
    // From 5.0 to 12.0 s at 1.8 m/s the cannibal can cover 12.6 m. Asking for 8 m more than the
    // quiet run leaves room for a turn and for where its patrol had taken it.
    EXPECT_LT(Flat((*after)["position"], shot), Flat((*before)["position"], shot) - 8.0f)
        << "7 s walking at 1.8 m/s towards the shot";
}

} // namespace

namespace {

// 14 m south of the first camp (near is within 20 m); yaw 180 turns the camp behind.
std::string AtCamp(const char* hours, const char* yaw) {
    // The clock is set a second before the teleport, so the hour already holds when the player
    // comes near the camp. Both arguments are pasted into the script as text.
    return std::string(kIntoTheMap) + "3.0 time " + hours + "\n4.0 teleport -130 ground 136\n4.0 look 0 " + yaw + "\n";
}

// Returns a copy of the group, or JSON null when it is absent, so callers can tell a missing camp
// from one with nobody alive.
json CampOne(const json& state) {
    for (const json& group : state["world"]["spawn_groups"])
        if (group["name"] == "Camp 1") return group;
    return nullptr;
}

TEST_F(HeadlessRun, ACampSpawnsBehindThePlayerAtNightOnlyAndEmptiesWhenThePlayerLeaves) {
    // Only the last case meets both conditions. The first differs from it in the yaw alone and the
    // second in the hour alone, so each condition is tested separately.
    struct Case {
        const char *name, *hours, *yaw;
        int alive;
    } cases[] = {{"camp-faced", "23", "0", 0}, {"camp-day", "12", "180", 0}, {"camp-behind", "23", "180", 1}};
    for (const Case& c : cases) {
        const json group = CampOne(Run(c.name, AtCamp(c.hours, c.yaw), 12.0));
        ASSERT_TRUE(group.is_object()) << c.name;
        EXPECT_EQ(group["mode"], "AtNight");
        EXPECT_EQ(group["alive"], c.alive) << c.name;
    }
    // Until 12.0 s this matches the camp-behind case, which ended with one alive, so a count of 0
    // now means a removal. Yaw 180 faces away from the camp, which puts it at z 136 + 14 = 150,
    // and 150 - 70 = 80 m.
    const json left = Run("camp-left", AtCamp("23", "180") + "12.0 teleport -130 ground 70\n", 17.0);
    EXPECT_EQ(CampOne(left)["alive"], 0) << "80 m off, the camp removes its cannibal";
    // The creature itself must be gone from the world too, not merely dropped from the group's
    // count.
    EXPECT_EQ(Creature(left, "Cannibal"), nullptr);
}

} // namespace
