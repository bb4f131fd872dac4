// Headless runs from the menu: footsteps on the ground's surface, hurting,
// dying and respawning, and calls that other clients could forge.
#include <algorithm>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;
using nlohmann::json;

// Copies the matching calls in the order they were sent, so size() counts them and back() is the
// latest. The result is empty when the method was never sent.
std::vector<json> SentCalls(const json& state, const std::string& method) {
    std::vector<json> out;
    for (const json& call : state["net"]["sent"])
        if (call["method"] == method) out.push_back(call);
    return out;
}

// The pointer leads into `state` itself, so `state` must outlive it. The first creature of that
// name wins, and null means there is none, which callers assert before they dereference.
const json* Creature(const json& state, const std::string& name) {
    for (const json& object : state["world"]["objects"])
        if (object["kind"] == "creature" && object["name"] == name) return &object;
    return nullptr;
}

// A dirt patch east of the first clearing: walking 10 units at 4 units a second.
TEST_F(HeadlessRun, TenUnitsOnDirtSoundFiveDirtStepsOnAlternatingFeet) {
    // The axis is held from 4.5 to 7.0 s: 2.5 s at 4 units a second makes the 10 units, and five
    // steps means one for every 2 units. The last second, up to 8.0, is spent standing still.
    const json state = Run("dirt",
                           std::string(kIntoTheMap) +
                               "4.0 teleport -10 ground -85\n4.0 look 0 0\n4.5 axis Vertical 1\n7.0 axis Vertical 0\n",
                           8.0);
    EXPECT_EQ(state["player"]["surface"], "Dirt");
    std::vector<std::string> feet;
    for (const json& sound : state["sounds"])
        if (sound["clip"].get<std::string>().starts_with("Dirt Footstep")) feet.push_back(sound["source"]);
    // The count is asserted first, since the loop below would pass without checking anything on an
    // empty list. Index 0 is the right foot, so 0, 2 and 4 are right and 1 and 3 left.
    ASSERT_EQ(feet.size(), 5u);
    for (std::size_t i = 0; i < feet.size(); ++i)
        EXPECT_EQ(feet[i], i % 2 == 0 ? "Right Foot Footstep" : "Left Foot Footstep");
}

TEST_F(HeadlessRun, TheDeadPlayerLooksAtTheGroundAndRespawnsTenSecondsLater) {
    const std::string script = std::string(kIntoTheMap) + "4.0 give Stone 3\n4.5 damage player -150\n";
    const json dead = Run("dead", script, 6.0);
    ASSERT_FALSE(dead["player"].is_null());
    EXPECT_EQ(dead["player"]["alive"], false);
    EXPECT_EQ(dead["player"]["health"], 0.0f);
    // Without a known collection present, an empty set of collections would let the loop below
    // pass unchecked.
    ASSERT_TRUE(dead["player"]["collections"].contains("Inventory"));
    for (const auto& [name, slots] : dead["player"]["collections"].items())
        EXPECT_TRUE(slots.empty()) << name << ": the dead lose what they carried";
    EXPECT_NEAR(dead["player"]["view"]["pitch"].get<float>(), 30.0f, 0.5f);
    // Comparing the view's height with the player's own keeps the check independent of how high
    // the terrain lies there.
    EXPECT_NEAR(dead["player"]["view"]["position"][1].get<float>() - dead["player"]["position"][1].get<float>(), 0.1f,
                0.05f)
        << "0.1 above the ground the player stands on";
    EXPECT_TRUE(std::any_of(dead["sounds"].begin(), dead["sounds"].end(),
                            [](const json& s) { return s["clip"].get<std::string>().starts_with("Player Death"); }));

    // The same script starts over in a folder of its own and runs longer. Death comes at 4.5 s and
    // the respawn ten seconds later at 14.5, which leaves half a second before the state is
    // written.
    const json back = Run("respawned", script, 15.0);
    EXPECT_EQ(back["player"]["alive"], true);
    EXPECT_EQ(back["player"]["health"], 100.0f);
    EXPECT_TRUE(Logged(back, "SpawnPlayer: Player"));
    EXPECT_LT(back["player"]["view"]["pitch"].get<float>(), 1.0f) << "the new character looks ahead again";
}

TEST_F(HeadlessRun, AHeadHitLeavesTheDeerAt64AndForgedCallsChangeNothing) {
    // The real hit lands at 4.5 s, then four calls arrive in the name of actor 7, 0.1 s apart.
    // They try a new health, plain damage, damage that is not a number, and death.
    const json state = Run("deer",
                           std::string(kIntoTheMap) + "4.0 spawn Animals/Deer -40 ground -50\n"
                                                      "4.5 damage Deer -20 Head\n"
                                                      "5.0 rpc Deer ChangeHealthRPC 7 f:10\n"
                                                      "5.1 rpc Deer GiveDamageRPC 7 f:30\n"
                                                      "5.2 rpc Deer GiveDamageRPC 7 f:nan\n"
                                                      "5.3 rpc Deer RpcDie 7\n",
                           6.0);
    const json* deer = Creature(state, "Deer");
    ASSERT_NE(deer, nullptr);
    EXPECT_NEAR((*deer)["health"].get<float>(), 64.0f, 1e-3f);
    EXPECT_EQ((*deer)["alive"], true);
    EXPECT_EQ((*deer)["ragdoll"], false);
    // One health message, carrying the 64 left by the real hit, also shows that the forged calls
    // caused no further broadcast.
    const auto told = SentCalls(state, "ChangeHealthRPC");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NEAR(told[0]["args"][0].get<float>(), 64.0f, 1e-3f);
    int refusals = 0;
    // Each comparison adds 0 or 1, so this counts the warnings that name actor 7: one for each of
    // the four forged calls.
    for (const json& line : state["log"])
        refusals +=
            line["level"] == "Warning" && line["text"].get<std::string>().find("from actor 7") != std::string::npos;
    EXPECT_EQ(refusals, 4);
}

TEST_F(HeadlessRun, AKilledDeerFallsLimpAndStaysUntilItsTimer) {
    const json state =
        Run("dead-deer",
            std::string(kIntoTheMap) + "4.0 spawn Animals/Deer -40 ground -50\n4.5 damage Deer -200 box=Body\n", 8.0);
    const json* deer = Creature(state, "Deer");
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ((*deer)["alive"], false);
    EXPECT_EQ((*deer)["ragdoll"], true);
    EXPECT_LT((*deer)["position"][1].get<float>() - state["player"]["position"][1].get<float>(), 1.0f)
        << "its body lies low on the ground";
    const auto told = SentCalls(state, "ChangeHealthRPC");
    // back() on an empty vector is undefined, hence the assert. Only the last message matters
    // here, and it has to tell the others a health of exactly 0.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back()["args"][0], 0.0f);
}

} // namespace
