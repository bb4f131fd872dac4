// The game against a real emberwild-server (rooms and backend, tokens
// required): a first run makes the account and takes its room token; after
// the admin grants coins and publishes a newer version, a second run on the
// same device logs in again, shows the coins and one update box. Without a
// backend, or with a dead one, the game plays offline on its cache.
#include "tests/backend/integration/TestProcess.h"
#include "tests/e2e/HeadlessRun.h"

namespace Emberwild::Testing {
namespace {

using Backend::Testing::RunProgram;
using Backend::Testing::ServerProcess;
using Backend::Testing::TempFolder;

class OnlineRun : public HeadlessRun {
protected:
    OnlineRun() : server(scratch.Path() / "server", scratch.Path(), {"--rooms-port", "0"}) {}
    std::string Flags() const { return "--backend " + server.BaseUrl() + " --title-id emberwild"; }
    void Admin(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", (scratch.Path() / "server").string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto result = RunProgram(EW_ADMIN_BINARY, all, scratch.Path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::string AdminOut(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", (scratch.Path() / "server").string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(EW_ADMIN_BINARY, all, scratch.Path()).out;
    }
    // A device folder no earlier run of the suite has played on.
    static fs::path FreshDevice() {
        const fs::path device = DataDir("device");
        fs::remove_all(device);
        return device;
    }
    // A first run on `device` makes the account; its id.
    std::string Register(const fs::path& device) {
        const json first = Run("register", "0 wait account\n", 1.0, device, Flags());
        return first["account"]["player_id"].get<std::string>();
    }
    static json Snapshot(const std::string& run, const std::string& label) {
        std::ifstream file(RunDir(run) / ("state.json." + label + ".json"));
        return file.good() ? json::parse(file) : json{};
    }
    // All of one item in the inventory.
    static int Count(const json& state, const std::string& item) {
        int count = 0;
        for (const json& slot : state["player"]["collections"]["Inventory"])
            if (slot["item"] == item) count += slot["amount"].get<int>();
        return count;
    }
    static std::vector<json> Boxes(const json& state, const char* which) {
        return state["messages"][which].get<std::vector<json>>();
    }

    TempFolder scratch;
    ServerProcess server;
};

TEST_F(OnlineRun, FirstRunMakesTheAccountASecondSeesCoinsAndOneUpdateNotice) {
    const std::string script = "0 wait account\n0 wait token\n";
    const fs::path device = FreshDevice();
    const json first = Run("first", script, 2.0, device, Flags());
    const json& account = first["account"];
    ASSERT_TRUE(account["logged_in"].get<bool>()) << account.dump();
    const std::string id = account["player_id"];
    const std::string name = account["display_name"];
    EXPECT_EQ(name.rfind("Survivor", 0), 0u);
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(account["coins"], 0);
    EXPECT_TRUE(account["has_token"].get<bool>());
    EXPECT_TRUE(Logged(first, "[PlayFab] Logged in as " + id + " (newlyCreated=True)."));
    EXPECT_TRUE(Logged(first, "[PlayFab] Photon authentication token obtained."));
    EXPECT_FALSE(account.contains("token"));
    EXPECT_EQ(first.dump().find("\"token\":"), std::string::npos) << "the token never reaches the state";
    EXPECT_TRUE(Boxes(first, "history").empty());

    Admin({"grant-currency", id, "GD", "100"});
    Admin({"set-title-data", "version_android", "9.9"});
    const json second = Run("second", script + "0 wait message UPDATE\n", 2.0, device, Flags());
    EXPECT_TRUE(Logged(second, "[PlayFab] Logged in as " + id + " (newlyCreated=False)."));
    EXPECT_EQ(second["account"]["coins"], 100);
    EXPECT_EQ(second["account"]["display_name"], name) << "the name was stored on the backend";
    const std::vector<json> shown = Boxes(second, "shown");
    ASSERT_EQ(shown.size(), 1u) << second["messages"].dump();
    EXPECT_EQ(shown[0]["title"], "UPDATE");
    EXPECT_EQ(shown[0]["text"], "A new version (9.9) is available. Please update the game in the store.");

    // Offline, the same device keeps the name and the coins it last saw.
    const json offline = Run("offline", "", 1.0, device);
    EXPECT_TRUE(Logged(offline, "[PlayFab] TitleId is not set in PlayFabSharedSettings - skipping login. The game "
                                "will run offline only."));
    EXPECT_EQ(offline["account"]["coins"], 100);
    EXPECT_EQ(offline["account"]["display_name"], name);
    EXPECT_FALSE(offline["account"]["logged_in"].get<bool>());
}

// The backend spends first: the items come with its answer, the balance follows it,
// and an offer beyond the balance changes nothing.
TEST_F(OnlineRun, TheShopSpendsCoinsOnTheBackendAndGivesTheItems) {
    const fs::path device = FreshDevice();
    const std::string id = Register(device);
    ASSERT_FALSE(id.empty());
    Admin({"grant-currency", id, "GD", "100"});
    // After the first purchases every Wood stack is full; then 30 Wood in a new
    // slot and Stone in all the others leave room for 20 Wood, and then none.
    const std::string script = "0 wait coins 100\n0.5 ui PlayAlone\n3.9 snapshot start\n4 buy Wood\n"
                               "4 wait coins 90\n4.5 buy Pistol\n5 snapshot bought\n5.1 give Wood 30\n"
                               "5.2 give Stone 2000\n5.3 buy Wood\n5.3 wait coins 80\n5.5 buy Wood\n";
    const json state = Run("shop", script, 6.5, device, Flags());
    const json start = Snapshot("shop", "start"), bought = Snapshot("shop", "bought");
    ASSERT_FALSE(start.is_null() || bought.is_null());
    EXPECT_EQ(bought["account"]["coins"], 90);
    EXPECT_EQ(Count(bought, "Wood"), Count(start, "Wood") + 50) << bought["player"]["collections"].dump();
    EXPECT_EQ(Count(bought, "Pistol"), Count(start, "Pistol"));
    const json& shop = bought["shop"];
    EXPECT_TRUE(shop["open"].get<bool>());
    EXPECT_EQ(shop["money"], 90);
    EXPECT_FALSE(shop["busy"].get<bool>());
    EXPECT_EQ(shop["category"], "Tools and Weapons") << "the pistol's tab was picked";
    for (const json& slot : shop["slots"]) EXPECT_GT(slot["price"].get<int>(), 0) << slot.dump();
    EXPECT_NE(bought["notices"].dump().find("Gathered <color=#FFEB04>Wood</color> x 50"), std::string::npos)
        << bought["notices"].dump();

    // The full price for what fitted, the notice counts what was added; a full
    // inventory takes nothing.
    EXPECT_EQ(state["account"]["coins"], 80);
    EXPECT_EQ(state["shop"]["shown_money"], 80) << "the count reached the balance";
    EXPECT_EQ(Count(state, "Wood"), Count(bought, "Wood") + 30 + 20);
    EXPECT_NE(state["notices"].dump().find("Gathered <color=#FFEB04>Wood</color> x 20"), std::string::npos);
    EXPECT_EQ(Boxes(state, "shown").back()["text"], "Inventory is full!");
    const std::string players = AdminOut({"list-players"});
    EXPECT_NE(players.find(id + "\t"), std::string::npos);
    EXPECT_NE(players.find("GD=80"), std::string::npos) << players;
}

TEST_F(OnlineRun, FeedbackIsSentThenListedResolvedAndDeletedByAModerator) {
    const fs::path device = FreshDevice();
    const std::string id = Register(device);
    ASSERT_FALSE(id.empty());
    Admin({"set-read-only-data", id, "isModerator", "true"});
    const std::string send = "0.1 ui AcceptTerms\n"
                             "0 wait account\n"
                             "0.1 ui Feedback\n"
                             "0.2 field FeedbackMessage   The door <b>sticks</b>  \n"
                             "0.3 dropdown FeedbackCategory bug\n"
                             "0.4 ui FeedbackSend\n"
                             "0.4 wait message THANK YOU\n";
    const json sent = Run("send", send, 0.5, device, Flags());
    const std::string name = sent["account"]["display_name"];
    // "Emberwild <version> (commit ...", the first line of every run.
    const std::string first = sent["log"].at(0)["text"];
    const std::string version = first.substr(10, first.find(' ', 10) - 10);
    EXPECT_FALSE(sent["feedback"]["open"].get<bool>()) << "the form closes on success";
    EXPECT_EQ(Boxes(sent, "shown").at(0)["text"], "Your feedback has been sent. Thanks for helping improve the game!");
    const std::string stored = AdminOut({"list-feedback"});
    EXPECT_NE(stored.find("\topen\tv" + version + "\tLinux\t[bug] " + name + ": The door <b>sticks</b>\n"),
              std::string::npos)
        << stored;

    const std::string moderate = "0.1 ui AcceptTerms\n"
                                 "0 wait moderator\n"
                                 "0.1 ui Moderation\n"
                                 "0.1 wait moderation\n"
                                 "0.2 snapshot listed\n"
                                 "0.3 moderate resolve 0\n"
                                 "0.4 snapshot resolved\n"
                                 "0.5 moderate delete 0\n";
    const json end = Run("moderate", moderate, 0.6, device, Flags());
    const json listed = Snapshot("moderate", "listed")["moderation"];
    EXPECT_TRUE(listed["button"].get<bool>());
    EXPECT_EQ(listed["status"], "1 item(s).");
    ASSERT_EQ(listed["rows"].size(), 1u) << listed.dump();
    EXPECT_EQ(listed["rows"][0]["info"], "[bug] " + name + "\nThe door <b>sticks</b>") << "shown as typed";
    EXPECT_EQ(listed["rows"][0]["meta"].get<std::string>().rfind("v" + version + " | Linux | ", 0), 0u);
    EXPECT_TRUE(listed["rows"][0]["resolve_enabled"].get<bool>());
    const json resolved = Snapshot("moderate", "resolved")["moderation"]["rows"];
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_TRUE(resolved[0]["resolved"].get<bool>());
    EXPECT_FALSE(resolved[0]["resolve_enabled"].get<bool>());
    EXPECT_EQ(end["moderation"]["status"], "No feedback yet.");
    EXPECT_TRUE(end["moderation"]["rows"].empty());
    EXPECT_EQ(AdminOut({"list-feedback"}), "");
}

// Online the world runs on behind the pause screen, but the player's keys and
// stick stop reaching the character; the menu button leaves the room for scene 0.
TEST_F(OnlineRun, PausedOnlineTimeRunsOnTheInputStopsAndTheMenuButtonLeaves) {
    const int rooms = server.RoomsPort();
    ASSERT_NE(rooms, 0);
    const std::string script = "0.1 ui AcceptTerms\n0 wait token\n0.2 ui PlayOnline\n0.3 wait lobby\n"
                               "0.4 host Den\n0.5 wait room\n1.0 snapshot hosted\n1.1 ui Pause\n"
                               "1.2 axis Vertical 1\n1.2 key W down\n2.5 snapshot paused\n"
                               "2.6 ui ReturnToMenu\n2.7 wait scene 0\n";
    const json end = Run("pause", script, 3.0, {}, Flags() + " --server 127.0.0.1:" + std::to_string(rooms));
    const json hosted = Snapshot("pause", "hosted"), paused = Snapshot("pause", "paused");
    ASSERT_FALSE(hosted.is_null() || paused.is_null()) << "the room was never reached";
    const json& players = hosted["room"]["players"];
    ASSERT_EQ(players.size(), 1u) << hosted["room"].dump();
    EXPECT_EQ(players[0]["user_id"], hosted["account"]["player_id"]) << "the room knows the account";
    EXPECT_TRUE(paused["pause"]["paused"].get<bool>());
    EXPECT_EQ(paused["pause"]["time_scale"], 1.0);
    EXPECT_FALSE(paused["pause"]["audio_paused"].get<bool>());
    EXPECT_LT(Horizontal(players[0]["character"]["position"], paused["room"]["players"][0]["character"]["position"]),
              0.05f)
        << "no step while paused";
    EXPECT_EQ(end["scene"], 0);
}

// Without a backend there is no token: after its wait the lobby connects
// without one and the room service refuses it.
TEST_F(OnlineRun, WithoutABackendTheLobbyConnectsTokenlessAndIsRefused) {
    const int rooms = server.RoomsPort();
    ASSERT_NE(rooms, 0);
    const json state = Run("tokenless", "0.1 ui AcceptTerms\n0.2 ui PlayOnline\n5.5 snapshot waiting\n", 8.0, {},
                           "--server 127.0.0.1:" + std::to_string(rooms));
    const json waiting = Snapshot("tokenless", "waiting");
    ASSERT_FALSE(waiting.is_null());
    EXPECT_FALSE(Logged(waiting, "ConnectUsingSettings")) << "still waiting for a token 5.3 s after the press";
    EXPECT_TRUE(Logged(state, kOfflineWarning));
    EXPECT_TRUE(Logged(state, "ConnectUsingSettings"));
    EXPECT_TRUE(Logged(state, "OnDisconnected: AuthenticationFailed")) << state["log"].dump();
    EXPECT_FALSE(state["lobby"]["connected"].get<bool>());
}

TEST_F(OnlineRun, ADeadBackendPortLeavesTheGameOffline) {
    const json state = Run("dead", "0 wait account\n", 1.0, {}, "--backend http://127.0.0.1:1 --title-id emberwild");
    EXPECT_FALSE(state["account"]["logged_in"].get<bool>());
    bool failed = false;
    for (const json& line : state["log"]) {
        const std::string text = line["text"];
        failed = failed || (text.starts_with("[PlayFab] Login failed: ") && text.ends_with(". Continuing offline."));
    }
    EXPECT_TRUE(failed);
}

} // namespace
} // namespace Emberwild::Testing
