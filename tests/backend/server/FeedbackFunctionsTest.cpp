/*
 * Calls the feedback functions through the client API as logged-in players and compares the JSON
 * replies with what the store then holds. Login supplies the ticket that decides who the caller
 * is, Execute sends one function call with it, and moderator rights are set directly in the store.
 * The tests cover whose id is recorded, who may read or change entries, how bad input is reported,
 * and the limits on length and rate.
 */
#include "tests/backend/server/ApiFixture.h"

namespace Backend {
namespace {

using nlohmann::json;

class FeedbackFunctionsTest : public ApiFixture {
protected:
    // A function that fails still answers with HTTP 200; its failure is in the body's "error"
    // field, which is null on success. Tests therefore check the returned body, and the status
    // check here applies to each call. Without a parameter, JSON null is sent.
    json Execute(const std::string& ticket, const std::string& name, json parameter = nullptr) {
        const ApiResponse reply =
            Call("/client/execute_function", {{"function_name", name}, {"parameter", std::move(parameter)}}, ticket);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return reply.body;
    }
};

TEST_F(FeedbackFunctionsTest, EntryRecordsTheSessionPlayerNotTheParameter) {
    const auto [playerId, ticket] = Login("player");
    const json reply = Execute(ticket, "submitFeedback",
                               {{"category", "bug"},
                                {"message", "door stuck"},
                                {"version", "1.0"},
                                {"platform", "Android"},
                                {"device", "Pixel"},
                                {"nickname", "Nick"},
                                {"playerId", "SOMEONE_ELSE"}});
    EXPECT_TRUE(reply["error"].is_null());
    const auto items = store_.ListFeedback();
    ASSERT_EQ(items.size(), 1u);
    // The entry carries the id behind the ticket; the "playerId" in the parameter has no effect,
    // so a client cannot file feedback under another player.
    EXPECT_EQ(items[0].playerId, playerId);
    EXPECT_EQ(items[0].nickname, "Nick");
    EXPECT_EQ(items[0].device, "Pixel");
}

TEST_F(FeedbackFunctionsTest, OnlyModeratorsReadResolveAndDelete) {
    const auto [playerId, playerTicket] = Login("player");
    const auto [moderatorId, moderatorTicket] = Login("moderator");
    const auto [almostId, almostTicket] = Login("almost");
    store_.SetReadOnlyData(moderatorId, "isModerator", "true");
    store_.SetReadOnlyData(almostId, "isModerator", "True"); // the flag is the exact text "true"
    Execute(playerTicket, "submitFeedback", {{"message", "hello there"}});
    // The id is read from the store because the players below are not allowed to list entries.
    const std::string id = store_.ListFeedback().at(0).id;

    for (const std::string& ticket : {playerTicket, almostTicket}) {
        // A refused getFeedback still returns an empty items array next to the error, so a caller
        // can read "items" either way.
        EXPECT_EQ(Execute(ticket, "getFeedback")["result"],
                  json({{"items", json::array()}, {"error", "not_authorized"}}));
        for (const char* change : {"resolveFeedback", "deleteFeedback"}) {
            const json reply = Execute(ticket, change, {{"id", id}});
            // The two changing functions report the refusal twice, as a script error and inside
            // the result.
            EXPECT_EQ(reply["error"]["error"], "not_authorized") << change;
            EXPECT_EQ(reply["result"]["error"], "not_authorized") << change;
        }
    }
    // Four refused changes, two players times two functions, must have left the entry in place and
    // unresolved.
    ASSERT_EQ(store_.ListFeedback().size(), 1u);
    EXPECT_FALSE(store_.ListFeedback()[0].resolved);

    const json listed = Execute(moderatorTicket, "getFeedback")["result"];
    // Here success is an empty string inside the result, unlike the outer "error", which is null.
    EXPECT_EQ(listed["error"], "");
    ASSERT_EQ(listed["items"].size(), 1u);
    EXPECT_EQ(listed["items"][0]["playerId"], playerId);
    EXPECT_EQ(listed["items"][0]["resolved"], false);
    EXPECT_TRUE(Execute(moderatorTicket, "resolveFeedback", {{"id", id}})["error"].is_null());
    EXPECT_EQ(Execute(moderatorTicket, "getFeedback")["result"]["items"][0]["resolved"], true);
    EXPECT_TRUE(Execute(moderatorTicket, "deleteFeedback", {{"id", id}})["error"].is_null());
    // The first delete removed the entry, so repeating it reports a missing id and not a second
    // success.
    EXPECT_EQ(Execute(moderatorTicket, "deleteFeedback", {{"id", id}})["error"]["error"], "not_found");
    EXPECT_TRUE(store_.ListFeedback().empty());
}

TEST_F(FeedbackFunctionsTest, BadParametersAndUnknownFunctionsAreScriptErrors) {
    const auto [moderatorId, ticket] = Login("moderator");
    // The caller has to be a moderator, or the resolve and delete cases would stop at
    // "not_authorized" before their parameters are looked at.
    store_.SetReadOnlyData(moderatorId, "isModerator", "true");
    struct Case {
        const char* function;
        json parameter;
        const char* error;
    };
    // Covers a missing parameter, the wrong JSON type for the whole parameter or for one field,
    // text that is empty or only blanks, a well-formed id that does not exist, and an unknown
    // function name.
    const Case cases[] = {
        {"submitFeedback", nullptr, "invalid_argument"},
        {"submitFeedback", json::array(), "invalid_argument"},
        {"submitFeedback", {{"message", 5}}, "invalid_argument"},
        {"submitFeedback", {{"message", "   "}}, "invalid_argument"},
        {"resolveFeedback", {{"id", 3}}, "invalid_argument"},
        {"resolveFeedback", {{"id", ""}}, "invalid_argument"},
        {"deleteFeedback", "text", "invalid_argument"},
        {"resolveFeedback", {{"id", "missing"}}, "not_found"},
        {"dropTables", json::object(), "function_not_found"},
    };
    for (const Case& c : cases) {
        const json reply = Execute(ticket, c.function, c.parameter);
        EXPECT_EQ(reply["error"]["error"], c.error) << c.function << " " << c.parameter.dump();
        // Each error carries a readable message besides its code; get would throw if the message
        // were not a string.
        EXPECT_FALSE(reply["error"]["message"].get<std::string>().empty());
    }
    EXPECT_TRUE(store_.ListFeedback().empty());
}

// A message is bounded in characters (not bytes), and each player's hourly
// budget is their own.
TEST_F(FeedbackFunctionsTest, MessagesAreCappedInLengthAndPerPlayerPerHour) {
    const auto [playerId, ticket] = Login("player");
    const auto [otherId, otherTicket] = Login("other");
    std::string longest;
    for (int i = 0; i < 2000; ++i) longest += "\xC3\xA9"; // 2000 characters in 4000 bytes
    EXPECT_TRUE(Execute(ticket, "submitFeedback", {{"message", longest}})["error"].is_null());
    // One character over the limit: 2001 characters. This refusal must not use up budget, or the
    // last of the 19 notes below would fail.
    EXPECT_EQ(Execute(ticket, "submitFeedback", {{"message", longest + "e"}})["error"]["error"], "invalid_argument");
    // The long message was the first accepted one, so these 19 bring the player to 20 and the next
    // is refused.
    for (int i = 1; i < 20; ++i)
        EXPECT_TRUE(Execute(ticket, "submitFeedback", {{"message", "note " + std::to_string(i)}})["error"].is_null());
    const json refused = Execute(ticket, "submitFeedback", {{"message", "one more"}});
    EXPECT_EQ(refused["error"]["error"], "rate_limited");
    EXPECT_TRUE(Execute(otherTicket, "submitFeedback", {{"message", "my first"}})["error"].is_null());
    // 20 from the first player and 1 from the other.
    EXPECT_EQ(store_.ListFeedback().size(), 21u) << "the refused ones are not stored";
}

} // namespace
} // namespace Backend
