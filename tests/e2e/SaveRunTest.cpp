// The player's record across runs of the game on one device folder: a
// restart, a kill, and a store damaged between two runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;

// Run 1 moves, looks and takes items, then quits normally (the quit saves).
constexpr const char* kPlay = "0.5 ui PlayAlone\n"
                              "4 teleport 30 ground 40\n"
                              "4.2 look 12.5 77\n"
                              "4.5 give Wood 7\n"
                              "4.6 give Stone 3 Hotbar\n"
                              "4.7 hotbar 2\n";
// Run 2 looks at what was loaded right after the spawn.
constexpr const char* kLook = "0.5 ui PlayAlone\n3 snapshot loaded\n";

// Each case chains several game processes that share nothing but the `data` folder, with its
// prefs.sqlite and backups. Run and RunKilled produce a store, Sql or a file operation may damage
// it while no game is running, and Loaded starts the game again and returns what it made of it.
// Scripts and output go into a separate folder per run name, so names should differ within a case.
class SaveRun : public HeadlessRun {
protected:
    fs::path data = RunDir("device"); // one device for the runs of a case
    // The folder stays on disk after a case, so without this the first run would find an old
    // record where "absent" is expected.
    void SetUp() override { fs::remove_all(data); }

    // Returns the snapshot the script calls "loaded", not the state at the end of the run, so a
    // script passed here must contain "snapshot loaded". If the file is missing, a failure is
    // recorded and an empty object returned, which keeps the parser from throwing.
    json Loaded(const std::string& name, const char* script = kLook, double seconds = 3.5) {
        Run(name, script, seconds, data);
        std::ifstream file(RunDir(name) / "state.json.loaded.json");
        EXPECT_TRUE(file.good());
        return file.good() ? json::parse(file) : json{};
    }
    // A run that ends in the script's kill: no quit, no state file.
    void RunKilled(const std::string& name, const std::string& script) {
        // Only the run's own folder is cleared; `data` must keep what earlier runs stored.
        const fs::path dir = RunDir(name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game is started.
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(EMBERWILD_BINARY) + " --headless --seconds 30 --script " +
                                    (dir / "script.txt").string() + " --data " + data.string() + " > " +
                                    (dir / "out.txt").string() + " 2>&1";
        // The 30 seconds in the command are only a limit. A script whose kill did not work would
        // quit normally there with status 0, and fail the next check.
        const int status = std::system(command.c_str());
        EXPECT_NE(status, 0) << "the run was to be killed";
    }
    // Call it only between runs, when no game has the store open. An UPDATE that matches no row
    // also returns SQLITE_OK, so the key must be spelled just as the store has it. A failed open
    // leaves only this helper, not the test.
    void Sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Position, look and vitals get a tolerance, so health of 99.7 against 100 passes. Collections
    // and the hotbar index must be equal, so an item that came back in another slot fails.
    static void ExpectSamePlayer(const json& saved, const json& loaded) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(loaded["position"][i].get<float>(), saved["position"][i].get<float>(), 0.1f) << i;
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(loaded["look"][i].get<float>(), saved["look"][i].get<float>(), 0.5f);
        for (const char* vital : {"health", "stamina", "thirst", "hunger"})
            EXPECT_NEAR(loaded[vital].get<float>(), saved[vital].get<float>(), 0.5f) << vital;
        EXPECT_EQ(loaded["collections"], saved["collections"]);
        EXPECT_EQ(loaded["hotbar_index"], saved["hotbar_index"]);
    }
    // Takes the boxes on screen at the snapshot, not the history, and returns a copy so that the
    // result can be indexed directly.
    static json Messages(const json& state) { return state["messages"]["shown"]; }
};

TEST_F(SaveRun, ARestartReturnsThePlayerWhereTheyStoodWithWhatTheyCarried) {
    // Here the state at the end of the run is used, as the quit is what saves it.
    const json first = Run("save-restart-1", kPlay, 5.0, data);
    EXPECT_EQ(first["save"]["player_record"], "absent");
    const json loaded = Loaded("save-restart-2");
    EXPECT_EQ(loaded["save"]["player_record"], "loaded");
    ExpectSamePlayer(first["player"], loaded["player"]);
    // The literal catches a teleport that did nothing in the first run, which would leave both
    // runs agreeing on the spawn point.
    EXPECT_NEAR(loaded["player"]["position"][0].get<float>(), 30.0f, 0.1f);
    EXPECT_EQ(loaded["player"]["hotbar_index"], 2);
    // The starter kit fills hotbar slots 0 and 1, so the stone given to the hotbar lands in slot
    // 2, the one selected.
    EXPECT_EQ(loaded["player"]["held"], "Stone");
    EXPECT_TRUE(Messages(loaded).empty());
    // The second start has to back up the good record it found; the damage cases below depend on
    // that.
    EXPECT_FALSE(loaded["save"]["backups"].empty());
}

TEST_F(SaveRun, AKillLosesAtMostTheLastFiveSecondsOfThePlayer) {
    // The last change is at 4.5 and the kill at 10, a gap of 5.5 s. That is more than the 5 s
    // allowed to be lost, so both the teleport and the wood must be in the store.
    RunKilled("save-kill-1", "0.5 ui PlayAlone\n4 teleport 30 ground 40\n4.5 give Wood 7\n10 kill\n");
    const json loaded = Loaded("save-kill-2");
    EXPECT_EQ(loaded["save"]["player_record"], "loaded");
    EXPECT_NEAR(loaded["player"]["position"][0].get<float>(), 30.0f, 0.1f);
    EXPECT_NEAR(loaded["player"]["position"][2].get<float>(), 40.0f, 0.1f);
    EXPECT_EQ(loaded["player"]["collections"]["Inventory"][0]["item"], "Wood");
}

TEST_F(SaveRun, ADeathIsKeptAtOnceAndTheNextRunStartsAFreshCharacter) {
    // The death at 9 falls between two automatic saves, and the kill follows half a second later.
    // Only a save made by the death itself can explain a fresh character; otherwise the living one
    // from about 8 s would return. The damage of 150 exceeds the full health of 100.
    RunKilled("save-death-1", "0.5 ui PlayAlone\n3.5 teleport 30 ground 40\n3.6 give Wood 7\n9 damage player -150\n"
                              "9.5 kill\n"); // after the automatic save at about 8 s
    const json loaded = Loaded("save-death-2");
    EXPECT_EQ(loaded["player"]["health"], 100.0);
    EXPECT_TRUE(loaded["player"]["collections"]["Inventory"].empty()) << "the body kept the items";
    EXPECT_EQ(loaded["player"]["collections"]["Hotbar"].size(), 2u) << "the starter kit";
    EXPECT_GT(Horizontal(loaded["player"]["position"], json::array({30.0, 0.0, 40.0})), 1.0f) << "at a spawn point";
}

// Run 1 saves, run 2's start backs the good record up; then the store is damaged.
TEST_F(SaveRun, AnAlteredValueRestoresTheLastGoodCharacterWithAMessageOnce) {
    const json first = Run("save-alter-1", kPlay, 5.0, data);
    Run("save-alter-2", "", 0.1, data);
    // 999 is a perfectly readable number, so the record has to be rejected because it no longer
    // agrees with its check and not because it fails to parse.
    Sql("UPDATE prefs SET value = 999 WHERE key = 'POS_X'");
    const json loaded = Loaded("save-alter-3");
    EXPECT_EQ(loaded["save"]["player_record"], "restored");
    ASSERT_EQ(Messages(loaded).size(), 1u);
    EXPECT_EQ(Messages(loaded)[0]["title"], "SAVE RESTORED");
    // Only the beginning is compared, because the message goes on to say which copy was used, and
    // that differs between executions.
    EXPECT_TRUE(Messages(loaded)[0]["text"].get<std::string>().starts_with(
        "Your saved character could not be read; the last good copy from "));
    ExpectSamePlayer(first["player"], loaded["player"]);
    // A second start without a message shows that the restored record was written back to the
    // store, not just used in memory.
    const json again = Loaded("save-alter-4");
    EXPECT_EQ(again["save"]["player_record"], "loaded");
    EXPECT_TRUE(Messages(again).empty());
}

TEST_F(SaveRun, ATruncatedStoreGivesWayToTheWholeBackup) {
    const json first = Run("save-cut-1", kPlay, 5.0, data);
    Run("save-cut-2", "", 0.1, data);
    // Halving the file damages the database itself, not one value in it, so the game must cope
    // with a store that SQLite may be unable to read at all. The run before it provides the
    // backup.
    fs::resize_file(data / "prefs.sqlite", fs::file_size(data / "prefs.sqlite") / 2);
    const json loaded = Loaded("save-cut-3");
    EXPECT_EQ(loaded["save"]["player_record"], "restored");
    ASSERT_EQ(Messages(loaded).size(), 1u);
    EXPECT_EQ(Messages(loaded)[0]["title"], "SAVE RESTORED");
    ExpectSamePlayer(first["player"], loaded["player"]);
}

TEST_F(SaveRun, WithNoGoodCopyTheCharacterStartsFreshAndTheDamagedStoreIsKept) {
    Run("save-lost-1", kPlay, 5.0, data);
    // With the backups gone there is nothing to restore, which turns the outcome from "restored"
    // into "refused".
    fs::remove_all(data / "backups");
    Sql("UPDATE prefs SET value = 'tampered' WHERE key = 'ITEM'");
    const json loaded = Loaded("save-lost-2");
    EXPECT_EQ(loaded["save"]["player_record"], "refused");
    ASSERT_EQ(Messages(loaded).size(), 1u);
    EXPECT_EQ(Messages(loaded)[0]["title"], "SAVE DAMAGED");
    EXPECT_EQ(Messages(loaded)[0]["text"], "Your saved character could not be read and no good copy exists; it was "
                                           "kept in the backups folder.");
    EXPECT_TRUE(loaded["player"]["collections"]["Inventory"].empty()) << "a fresh character";
    EXPECT_EQ(loaded["player"]["collections"]["Hotbar"].size(), 2u) << "the starter kit";
    // The test deleted the backups folder itself, so the "damaged-" file found here must have been
    // put there by the last run.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(data / "backups"))
        kept = kept || entry.path().filename().string().starts_with("damaged-");
    EXPECT_TRUE(kept);
    // The fresh character has replaced the refused record by now, so the message must not come
    // back.
    EXPECT_TRUE(Messages(Loaded("save-lost-3")).empty());
}

// Ends with a newline so that a case can append further script lines. The lamp is placed first,
// and later checks rely on that order.
constexpr const char* kPlace = "0.5 ui PlayAlone\n4 spawn Placement/Lamp -131 14.4 72 90\n"
                               "4.2 spawn Placement/Sleeping Bag -135 14.4 70 0\n";

// Each entry is a pair, so placed[0][0] is a name and placed[0][1][0] its x. Starting from an
// array matters: pushing such a pair onto a json object would insert the name as a key.
json Placed(const json& state) {
    json placed = json::array();
    for (const json& o : state["world"]["objects"])
        if (o["kind"] == "lamp" || o["kind"] == "sleeping_bag") placed.push_back({o["name"], o["position"]});
    return placed;
}

TEST_F(SaveRun, PlacementsSurviveAKillASecondAfterThemAndAreNotPlacedTwice) {
    // The bag is placed at 4.2 and the kill comes at 5.3, so the world has to be stored within
    // about a second of a placement, without waiting for a quit.
    RunKilled("world-kill-1", std::string(kPlace) + "5.3 kill\n");
    const json second = Loaded("world-kill-2");
    EXPECT_EQ(second["save"]["world_record"], "loaded");
    const json placed = Placed(second);
    ASSERT_EQ(placed.size(), 2u) << placed;
    EXPECT_EQ(placed[0][0], "Lamp");
    EXPECT_NEAR(placed[0][1][0].get<float>(), -131.0f, 0.01f);
    EXPECT_EQ(placed[1][0], "Sleeping Bag");
    // If loading counted as placing, the second run would have doubled the record and four pieces
    // would be found here.
    EXPECT_EQ(Placed(Loaded("world-kill-3")).size(), 2u) << "a load rewrites nothing twice";
}

// Gives a copy of the first sleeping bag listed, or json null when there is none.
json Bag(const json& state) {
    for (const json& o : state["world"]["objects"])
        if (o["kind"] == "sleeping_bag") return o;
    return nullptr;
}

// A sleeping bag placed for another player stays theirs through a load and a rewrite.
TEST_F(SaveRun, APlacedPieceKeepsItsPlacerAcrossReloads) {
    Run("owner-1", kPlace, 6.0, data);
    // With the check still in place, the owner inserted next would count as an alteration and the
    // world would be restored from a backup.
    Sql("DELETE FROM prefs WHERE key = 'WORLD_CHECK'"); // a record as an older game, unsealed
    // Pieces are numbered from 0 in the order they were placed: the lamp is 0 and the bag 1, hence
    // the key's ending.
    Sql("INSERT INTO prefs(key, type, value) VALUES('OBJOWNER1', 2, 'friend-7')");
    // The extra lamp forces the world to be written again, so the owner has to survive being
    // loaded and saved, not merely stay untouched in the store.
    const json second =
        Run("owner-2", "0.5 ui PlayAlone\n3 snapshot loaded\n4 spawn Placement/Lamp -128 14.4 72\n", 6.0, data);
    EXPECT_EQ(Bag(second)["owner_id"], "friend-7");
    const json third = Loaded("owner-3");
    EXPECT_EQ(Placed(third).size(), 3u) << "the second run rewrote the record";
    EXPECT_EQ(Bag(third)["owner_id"], "friend-7");
}

TEST_F(SaveRun, AnAlteredWorldIsRestoredFromTheLastGoodCopyAndTheCharacterIsLeftAlone) {
    Run("world-alter-1", kPlace, 6.0, data);
    Run("world-alter-2", "", 0.1, data); // backs the good record up
    // Both names are valid and there are still two, so only the check can tell that the bag was
    // turned into a lamp. The bag's return below proves that the copy was used.
    Sql("UPDATE prefs SET value = 'Lamp/Lamp/' WHERE key = 'OBJTYPE'");
    const json loaded = Loaded("world-alter-3");
    EXPECT_EQ(loaded["save"]["world_record"], "restored");
    // Character and world are judged separately: damage to one must neither restore the other nor
    // add a second message.
    EXPECT_EQ(loaded["save"]["player_record"], "loaded");
    ASSERT_EQ(Messages(loaded).size(), 1u);
    EXPECT_TRUE(Messages(loaded)[0]["text"].get<std::string>().starts_with(
        "Your saved world could not be read; the last good copy from "));
    EXPECT_EQ(Placed(loaded).size(), 2u);
    EXPECT_EQ(Placed(loaded)[1][0], "Sleeping Bag");
}

// Run 1 moves, looks and takes items, places a box, a furnace, an anvil, a
// foundation and a sleeping bag, fills the box, lights the furnace and leaves
// a worn pickaxe on the anvil, closing each screen; its last change is at 6.6 s.
constexpr const char* kBase = R"(0.5 ui PlayAlone
3.5 teleport -130 ground 70
3.55 look 10 30
3.6 spawn Placement/Storage Box -130 14.44 72
3.6 spawn Placement/Furnace -126 14.44 72
3.6 spawn Placement/Anvil -134 14.44 72
3.6 spawn Placement/Wooden Foundation -140 ground 80
3.6 spawn Placement/Sleeping Bag -135 14.4 66
3.8 give Stone 5
3.8 give Wood 3
4.0 interact -130 14.44 72
4.2 drag Inventory 0 Loot 0
4.3 drag Inventory 1 Loot 3
4.5 button Inventory down
4.6 button Inventory up
4.8 give Charcoal 5
4.8 give Iron Ore 3
5.0 interact -126 14.44 72
5.2 drag Inventory 0 FurnaceFuel 0
5.3 drag Inventory 1 FurnaceInput 0
5.5 button Inventory down
5.6 button Inventory up
5.8 give Stone Pickaxe 1
5.9 durability Inventory 0 30.5
6.0 interact -134 14.44 72
6.2 drag Inventory 0 AnvilInput 0
6.5 button Inventory down
6.6 button Inventory up
6.7 give Rope 2
)";
// The player right after the spawn (as kLook), the pieces once their contents are in.
constexpr const char* kLookLater = "0.5 ui PlayAlone\n3 snapshot player\n4 snapshot loaded\n";

// A piece can be listed twice under one name, so the first pass prefers the entry with a more
// specific kind, which carries the contents. Something like a foundation has only its "piece"
// entry and is found by the second pass.
json Object(const json& state, const std::string& name) {
    for (const json& o : state["world"]["objects"])
        if (o["name"] == name && o["kind"] != "piece") return o;
    for (const json& o : state["world"]["objects"])
        if (o["name"] == name) return o;
    return nullptr;
}

// Expects the world that kBase builds, whichever way the run that built it ended. A failed
// assertion returns from this function only, and the calling test carries on.
void ExpectTheBase(const json& state) {
    EXPECT_EQ(state["save"]["world_record"], "loaded");
    const json box = Object(state, "Storage Box"), furnace = Object(state, "Furnace"), anvil = Object(state, "Anvil");
    ASSERT_FALSE(box.is_null() || furnace.is_null() || anvil.is_null()) << state["world"]["objects"];
    // Numbers follow the order of the spawns in kBase: box, furnace, anvil.
    EXPECT_EQ(box["piece_number"], 0);
    EXPECT_EQ(furnace["piece_number"], 1);
    EXPECT_EQ(anvil["piece_number"], 2);
    // Only filled slots are listed, so two entries are expected although the wood lies in slot 3;
    // its place is checked through "slot", not through its index.
    ASSERT_EQ(box["items"].size(), 2u) << box;
    EXPECT_EQ(box["items"][0]["item"], "Stone");
    EXPECT_EQ(box["items"][0]["amount"], 5);
    EXPECT_EQ(box["items"][1]["slot"], 3);
    EXPECT_EQ(box["items"][1]["item"], "Wood");
    EXPECT_TRUE(furnace["burning"].get<bool>()) << "the furnace burns on: " << furnace;
    EXPECT_EQ(furnace["fuel"]["item"], "Charcoal");
    EXPECT_EQ(furnace["input"]["item"], "Iron Ore");
    EXPECT_EQ(anvil["input"]["item"], "Stone Pickaxe");
    // An exact comparison works because 30.5 can be held in binary without rounding.
    EXPECT_EQ(anvil["input"]["durability"], 30.5) << "restored worn, not as new";
    const json foundation = Object(state, "Wooden Foundation"), bag = Object(state, "Sleeping Bag");
    ASSERT_FALSE(foundation.is_null() || bag.is_null());
    EXPECT_NEAR(foundation["position"][0].get<float>(), -140.0f, 0.01f);
    // Both were placed by the same player, so they must share an owner, whatever that id is.
    EXPECT_EQ(bag["owner_id"], Object(state, "Wooden Foundation")["owner_id"]);
}

TEST_F(SaveRun, ARestartBringsBackThePlayerThePiecesAndWhatTheStationsAndBoxesHeld) {
    const json first = Run("base-restart-1", kBase, 9.0, data);
    const json loaded = Loaded("base-restart-2", kLookLater, 4.5);
    // The player is compared at 3 s, straight after the spawn, and the pieces at 4 s, when their
    // contents are in; one snapshot could not serve both.
    std::ifstream file(RunDir("base-restart-2") / "state.json.player.json");
    const json player = json::parse(file);
    ExpectSamePlayer(first["player"], player["player"]);
    // Everything but the rope was moved into a box or station, so an extra stack here would mean
    // that an item was kept in two places.
    EXPECT_EQ(Slots(player, "Inventory"), json({{"Rope", 2}}));
    ExpectTheBase(loaded);
}

TEST_F(SaveRun, AKillASecondAfterTheLastScreenClosedKeepsThePiecesAndTheirContents) {
    // The last screen closes at 6.6 and the kill comes at 7.6, so contents too must be stored soon
    // after a change.
    RunKilled("base-kill-1", std::string(kBase) + "7.6 kill\n");
    ExpectTheBase(Loaded("base-kill-2", kLookLater, 4.5));
}

// Going back to the main menu tears the map down: the record stays as the pieces stood.
TEST_F(SaveRun, LeavingForTheMainMenuKeepsTheWorldAsItStood) {
    // The run goes on for 2 s after the return to the menu. That leaves time for a save triggered
    // by pieces disappearing with the map, which would empty the record.
    const json left = Run("menu-1", std::string(kBase) + "7.8 ui Pause\n8.0 ui ReturnToMenu\n", 10.0, data);
    EXPECT_EQ(left["scene"], 0) << "back in the main menu";
    ExpectTheBase(Loaded("menu-2", kLookLater, 4.5));
}

// Destroying the first piece renumbers the others: the furnace and the anvil
// keep their own contents, and nothing is left under the old last number.
TEST_F(SaveRun, ADestroyedPieceRenumbersTheRestWithTheirOwnContents) {
    // The box is number 0, so the furnace goes from 1 to 0 and the anvil from 2 to 1. Contents
    // must move with their piece, or the furnace would be given what the box held.
    Run("renumber-1", std::string(kBase) + "7.0 destroy -130 14.44 72\n", 9.0, data);
    const json loaded = Loaded("renumber-2", kLookLater, 4.5);
    EXPECT_TRUE(Object(loaded, "Storage Box").is_null()) << "destroyed";
    const json furnace = Object(loaded, "Furnace"), anvil = Object(loaded, "Anvil");
    ASSERT_FALSE(furnace.is_null() || anvil.is_null());
    EXPECT_EQ(furnace["piece_number"], 0);
    EXPECT_EQ(anvil["piece_number"], 1);
    EXPECT_EQ(furnace["input"]["item"], "Iron Ore");
    EXPECT_EQ(anvil["input"]["item"], "Stone Pickaxe");
    bool stale = false;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // Five pieces had the numbers 0 to 4, and the four left use 0 to 3, so a row under number 4
    // would be a leftover. The callback runs once per row found, which is how the flag gets set.
    sqlite3_exec(
        db, "SELECT key FROM prefs WHERE key = 'OBJLOOT4'",
        [](void* out, int, char**, char**) {
            *static_cast<bool*>(out) = true;
            return 0;
        },
        &stale, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(stale) << "contents under a number no piece has";
}

// A record of an older game has no check: contents whose type names another
// kind of piece than the one under their number are left out, with a warning.
TEST_F(SaveRun, ContentsSavedForAnotherKindOfPieceAreNotPutIntoThisOne) {
    Run("mismatch-1", kBase, 8.0, data);
    // The check is removed so that the changed type below reaches the loading of the contents,
    // instead of having the whole record restored first.
    Sql("DELETE FROM prefs WHERE key = 'WORLD_CHECK'");
    Sql("UPDATE prefs SET value = 'Anvil' WHERE key = 'OBJITMTYPE0'");
    const json loaded = Loaded("mismatch-2", kLookLater, 4.5);
    // The box itself is still placed; only its contents are dropped.
    EXPECT_TRUE(Object(loaded, "Storage Box")["items"].empty());
    EXPECT_TRUE(Logged(loaded, "[SceneSave] - the contents kept under number 0 are a Anvil's, not this Storage Box's; "
                               "it starts empty"));
    EXPECT_EQ(Object(loaded, "Furnace")["input"]["item"], "Iron Ore") << "the others load";
}

TEST_F(SaveRun, SettingsAreSeededKeptAndAppliedWhenTheMapLoads) {
    // The snapshot at 0.2 comes before any slider is touched, so on an empty device it shows the
    // seeded values; the state at the end shows the changed ones.
    const json first = Run("settings-1",
                           "0.2 snapshot first\n0.3 ui Settings\n0.5 slider SensitivitySlider 25\n"
                           "0.6 slider DrawDistanceSlider 7\n0.7 slider TextureQualitySlider 2\n0.8 ui SettingsBack\n",
                           1.0, data);
    std::ifstream seeded(RunDir("settings-1") / "state.json.first.json");
    const json start = json::parse(seeded)["settings"];
    EXPECT_EQ(start["labels"], json({{"sensitivity", "1.0"}, {"draw_distance", "1800"}, {"tex_quality", "100%"}}));
    EXPECT_EQ(start["applied"]["texture_limit"], 0);
    EXPECT_EQ(start["applied"]["target_frame_rate"], 60);
    const json& set = first["settings"];
    // Each slider has its own scale: 25 becomes a sensitivity of 2.5, 7 becomes a distance of 700,
    // and texture step 2 becomes 50%, where step 0 was 100%.
    EXPECT_EQ(set["labels"], json({{"sensitivity", "2.5"}, {"draw_distance", "700"}, {"tex_quality", "50%"}}));
    EXPECT_EQ(set["applied"]["texture_limit"], 2);
    // A new process that opens the map must take the values from the store. Draw distance is kept
    // as the step 7 and multiplied when applied, giving 700 for the camera and for the trees;
    // sensitivity is kept already converted, as 2.5.
    const json map = Run("settings-2", kLook, 3.5, data)["settings"];
    EXPECT_EQ(map["sensitivity"], 2.5);
    EXPECT_EQ(map["draw_distance"], 7);
    EXPECT_EQ(map["tex_quality"], 2);
    EXPECT_EQ(map["applied"]["camera_far"], 700.0);
    EXPECT_EQ(map["applied"]["tree_distance"], 700.0);
    EXPECT_EQ(map["applied"]["look_sensitivity"], 2.5);
}

} // namespace
