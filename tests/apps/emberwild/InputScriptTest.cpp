/*
 * Tests how a text script becomes a list of timed input events. Most tests feed lines to
 * ParseScript and check the events along with the log, because a line that does not parse gives a
 * warning and no event. Plain input, world actions, online room steps and commands each fill their
 * own fields of the event. The README's examples and key names go through the same parser, and the
 * last test covers typed remote call arguments.
 */
#include <gtest/gtest.h>

#include "apps/emberwild/InputScript.h"
#include "apps/emberwild/ScriptCommands.h"
#include "tests/apps/emberwild/ReadmeDriverSection.h"

#include <cmath>
#include "engine/core/LogCapture.h"

using namespace Engine;
using Emberwild::Driver::ParseScript;
using Emberwild::Driver::ScriptEvent;

namespace {

TEST(InputScriptTest, EveryFormParsesAndEventsComeInTimeOrder) {
    LogCapture log;
    // The comment and the blank line give no event. The other lines are not in time order, so the
    // text at 0.25 has to move from fifth place to first.
    const auto events = ParseScript("# comment\n\n"
                                    "2.5 axis Vertical -0.5\n"
                                    "2.5 axis Touch X 12\n"
                                    "1 button Jump down\n"
                                    "1 key Space up\n"
                                    "0.25 text hello world\n"
                                    "3 ui PlayAlone\n"
                                    "4 touch 120.5 80 down\n"
                                    "5 screenshot /tmp/shot one.png\n");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Text);
    EXPECT_EQ(events[0].name, "hello world");
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Button);
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Key) << "equal times keep the file's order";
    EXPECT_EQ(events[2].key, KeyCode::Space);
    EXPECT_FALSE(events[2].down);
    EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Axis);
    EXPECT_FLOAT_EQ(events[3].value, -0.5f);
    // The last word is the value and what stands before it is the name, so "Touch X 12" splits
    // into "Touch X" and 12.
    EXPECT_EQ(events[4].name, "Touch X") << "axis names may hold spaces";
    EXPECT_FLOAT_EQ(events[4].value, 12.0f);
    EXPECT_EQ(events[5].name, "PlayAlone");
    EXPECT_EQ(events[6].kind, ScriptEvent::Kind::Touch);
    EXPECT_FLOAT_EQ(events[6].position.x, 120.5f);
    EXPECT_FLOAT_EQ(events[6].position.y, 80.0f);
    EXPECT_TRUE(events[6].down);
    EXPECT_EQ(events[7].kind, ScriptEvent::Kind::Screenshot);
    EXPECT_EQ(events[7].name, "/tmp/shot one.png") << "the rest of the line";
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(InputScriptTest, WorldLinesKeepItemNamesWithSpacesAndTheGroundWord) {
    LogCapture log;
    // In a pickup the name runs up to the trailing numbers: "Copper Ore 2 1 2.5 -3" gives "Copper
    // Ore" and four numbers.
    const auto events = ParseScript("3 pickup Copper Ore 2 1 2.5 -3\n"
                                    "4 teleport -40 ground 12\n"
                                    "5 toolhit 1 2 3 CutWood,BreakRocks 10 0.5\n"
                                    "6 spawn Placement/Sleeping Bag 1 2 3\n"
                                    "7 spawn Placement/Lamp 1 2 3 90\n");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].world.name, "Copper Ore");
    EXPECT_EQ(events[0].world.numbers, (std::vector<float>{2, 1, 2.5f, -3}));
    // The word takes the place of the middle coordinate, the height, and is kept as a flag.
    EXPECT_TRUE(events[1].world.ground);
    // Here the name stands between the numbers; the three before it and the two after it end up in
    // one list.
    EXPECT_EQ(events[2].world.name, "CutWood,BreakRocks");
    EXPECT_EQ(events[2].world.numbers, (std::vector<float>{1, 2, 3, 10, 0.5f}));
    EXPECT_EQ(events[3].world.name, "Placement/Sleeping Bag") << "template paths may hold spaces";
    EXPECT_EQ(events[3].world.numbers.size(), 3u);
    EXPECT_EQ(events[4].world.numbers, (std::vector<float>{1, 2, 3, 90})) << "a yaw after x y z";
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(InputScriptTest, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    // Values such as nan and inf would pass a plain float conversion, so they have cases of their
    // own. In a teleport "ground" may stand for the middle coordinate, but as the last one it is
    // refused.
    const struct {
        const char* line;
        const char* why;
    } bad[] = {
        {"x axis Vertical 1", "the time is not a number of seconds"},
        {"-1 axis Vertical 1", "the time is not a number of seconds"},
        {"nan axis Vertical 1", "the time is not a number of seconds"},
        {"1 axis Vertical fast", "axis value is not a number"},
        {"1 axis Vertical", "axis needs a name and one value"},
        {"1 button Jump sideways", "expected down or up"},
        {"1 key NoSuchKey down", "unknown key 'NoSuchKey'"},
        {"1 ui", "ui needs an object name"},
        {"1 fly 3 4", "unknown input kind 'fly'"},
        {"1 teleport 3 4", "needs 3 numbers"},
        {"1 teleport 3 ground ground", "'ground' is not a finite number"},
        {"1 look 10 inf", "'inf' is not a finite number"},
        {"1 pickup Iron Ore 5 1 nan 3", "'nan' is not a finite number"},
        {"1 toolhit 0 0 0 CutWood,Chop 10 1", "unknown tool purpose 'Chop'"},
        {"1 touch 10 down", "touch needs a position in pixels and down or up"},
        {"1 touch 10 nan down", "touch needs a position in pixels and down or up"},
        {"1 touch 10 20 sideways", "expected down or up"},
        {"1 screenshot", "screenshot needs a file name"},
    };
    for (const auto& b : bad) {
        // A new capture for each case, so a warning from the case before cannot satisfy this one.
        LogCapture log;
        const auto events = ParseScript(std::string("0 axis Vertical 1\n") + b.line + "\n2 ui Back\n");
        EXPECT_EQ(events.size(), 2u) << b.line;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("[Script] - line 2 skipped: ") + b.why)) << b.line;
    }
}

TEST(InputScriptTest, AMissingFileIsAnErrorNotACrash) {
    LogCapture log;
    EXPECT_FALSE(Emberwild::Driver::LoadScript("/nonexistent/script.txt"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Script] - cannot read '/nonexistent/script.txt'"));
}

// A script written from the README parses as written: its examples and every key name it offers.
TEST(InputScriptTest, TheReadmesExamplesAndKeyNamesParse) {
    const auto examples = Emberwild::Testing::ReadmeScriptExamples();
    // Without this, an empty list would skip the loop and the test would pass without checking
    // anything.
    ASSERT_FALSE(examples.empty()) << "the README's driver section shows no script";
    for (const std::string& example : examples) {
        LogCapture log;
        EXPECT_FALSE(ParseScript(example).empty()) << example;
        EXPECT_EQ(log.entries().size(), 0u) << example;
    }
    const auto keys = Emberwild::Testing::ReadmeKeyNames();
    ASSERT_FALSE(keys.empty()) << "the README names no key";
    for (const std::string& key : keys) {
        LogCapture log;
        const auto events = ParseScript("1 key " + key + " down\n");
        ASSERT_EQ(events.size(), 1u) << key;
        EXPECT_NE(events[0].key, KeyCode::None) << key;
    }
}

} // namespace

namespace {

TEST(InputScriptTest, OnlineWaitAndSnapshotLinesParseIntoTheirWords) {
    LogCapture log;
    // The kinds split their words differently: field and dropdown take one word as the target and
    // keep the rest as text, host keeps both as words, and chat keeps the rest of the line whole.
    const auto events = ParseScript("1 field NicknameField Ash Grey\n"
                                    "2 host Den secret\n"
                                    "3 join Den\n"
                                    "4 chat hello there\n"
                                    "5 wear 11 off\n"
                                    "6 wait players 3 60\n"
                                    "7 wait chat hello there 5\n"
                                    "8 wait lobby\n"
                                    "9 snapshot after-kick_2\n"
                                    "10 buy Iron Axe\n"
                                    "11 dropdown FeedbackCategory general idea\n"
                                    "12 moderate delete 2\n");
    ASSERT_EQ(events.size(), 12u);
    for (const ScriptEvent& e : events) EXPECT_EQ(e.kind, ScriptEvent::Kind::Room);
    EXPECT_EQ(events[0].room.words, std::vector<std::string>{"NicknameField"});
    EXPECT_EQ(events[0].room.text, "Ash Grey");
    EXPECT_EQ(events[1].room.words, (std::vector<std::string>{"Den", "secret"}));
    EXPECT_EQ(events[3].room.text, "hello there");
    EXPECT_EQ(events[4].room.number, 11);
    EXPECT_FALSE(events[4].room.on);
    EXPECT_EQ(events[5].room.number, 3);
    EXPECT_DOUBLE_EQ(events[5].room.seconds, 60.0);
    EXPECT_EQ(events[6].room.text, "hello there");
    // The trailing number is the time limit and not part of the awaited message, so the text stops
    // before the 5.
    EXPECT_DOUBLE_EQ(events[6].room.seconds, 5.0);
    // The line gives no limit, so the default of 30 seconds applies.
    EXPECT_DOUBLE_EQ(events[7].room.seconds, 30.0);
    EXPECT_EQ(events[8].room.text, "after-kick_2");
    EXPECT_EQ(events[9].room.text, "Iron Axe");
    EXPECT_EQ(events[10].room.words, std::vector<std::string>{"FeedbackCategory"});
    EXPECT_EQ(events[10].room.text, "general idea");
    EXPECT_EQ(events[11].room.words, (std::vector<std::string>{"delete", "2"}));
    // The number is kept twice: as typed in the words, and parsed here.
    EXPECT_EQ(events[11].room.number, 2);
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(InputScriptTest, OnlineLinesThatDoNotFitAreRefused) {
    // Among the faults are missing or extra words, "x" where wear needs a number, "maybe" where it
    // needs on or off, a time limit of -1 and a snapshot name that is a path.
    const char* lines[] = {"1 field NicknameField",
                           "1 host",
                           "1 join a b c",
                           "1 wear x on",
                           "1 wear 1 maybe",
                           "1 wait",
                           "1 wait soon",
                           "1 wait players",
                           "1 wait players 2 -1",
                           "1 wait chat",
                           "1 snapshot",
                           "1 snapshot ../../etc",
                           "1 kick",
                           "1 wait scene one",
                           "1 buy",
                           "1 dropdown FeedbackCategory",
                           "1 moderate resolve",
                           "1 moderate approve 0",
                           "1 moderate delete -1",
                           "1 moderate delete 0 1"};
    for (const char* line : lines) {
        LogCapture log;
        EXPECT_TRUE(ParseScript(line).empty()) << line;
        EXPECT_EQ(log.Count(LogLevel::Warning, "[Script] - line 1 skipped"), 1) << line;
    }
}

TEST(InputScriptTest, HurtAndCallLinesKeepTheirWordsAndMalformedOnesAreRefused) {
    LogCapture log;
    const auto events = ParseScript("1 damage Deer -20 Head\n"
                                    "1 damage player -5 type=Hunger box=Head by=player from=1,2,3\n"
                                    "1 rpc Deer GiveDamageRPC 3 f:nan i:2 b:true v:1,2,3 q:0,0,0,1 s:hi\n"
                                    "2 damage Deer inf\n"
                                    "2 damage Deer -1 type=Fire\n"
                                    "2 damage Deer -1 from=1,2\n"
                                    "2 damage Deer\n"
                                    "2 rpc Deer GiveDamageRPC x\n"
                                    "2 rpc Deer GiveDamageRPC 3 f:\n"
                                    "2 rpc Deer GiveDamageRPC 3 v:1,2\n");
    ASSERT_EQ(events.size(), 3u);
    for (const ScriptEvent& e : events) EXPECT_EQ(e.kind, ScriptEvent::Kind::Command);
    EXPECT_EQ(events[0].verb, "damage");
    // The words stay as typed, so -20 is still text here, although a delta that is not finite has
    // the line refused.
    EXPECT_EQ(events[0].words, (std::vector<std::string>{"Deer", "-20", "Head"}));
    EXPECT_EQ(events[1].words.size(), 6u);
    EXPECT_EQ(events[2].words.size(), 9u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Script] - line"), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning, "line 4 skipped: the delta is not a finite number"), 1);
}

// The letter before the colon picks the type the text is read as. One variable is reused
// throughout, so each comparison relies on the parse just before it, and a failed parse ends the
// test.
TEST(InputScriptTest, RpcArgumentsReadAsTheirWireTypes) {
    Net::Value v;
    ASSERT_TRUE(Emberwild::Driver::ParseRpcArg("i:-4", v));
    EXPECT_EQ(v, Net::Value(std::int32_t{-4}));
    ASSERT_TRUE(Emberwild::Driver::ParseRpcArg("f:nan", v));
    // NaN never equals itself, so comparing with another NaN, as the other checks do with their
    // values, would not work for the float.
    EXPECT_TRUE(std::isnan(*v.Get<float>()));
    ASSERT_TRUE(Emberwild::Driver::ParseRpcArg("q:0,0,0,1", v));
    EXPECT_EQ(v, Net::Value(Engine::Quaternion::Identity()));
    ASSERT_TRUE(Emberwild::Driver::ParseRpcArg("s:two words", v));
    EXPECT_EQ(v, Net::Value("two words"));
    // The faults in order: a fraction for an integer, a word that is not a boolean, four numbers
    // for a vector, an unknown letter, an infinity and a missing colon. So a float may be nan but
    // not inf.
    for (const char* bad : {"i:1.5", "b:yes", "v:1,2,3,4", "x:1", "f:inf", "f1"})
        EXPECT_FALSE(Emberwild::Driver::ParseRpcArg(bad, v)) << bad;
}

} // namespace
