/*
 * Checks how an Activity moves between inactive and active. TryStart and TryStop put the question
 * to tryers, ForceStart and ForceStop go round them, and listeners hear about a change only when
 * the state really flips. The fixture feeds this with tryers that note their id in `asked` before
 * answering and listeners that count in `starts` and `stops`. A log capture held for the whole
 * test tells a plain refusal from one caused by having no tryer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/core/Activity.h"

namespace Emberwild {
namespace {

// Compared as a whole string with the captured text, so it has to match the logged warning
// character for character.
const char* const kNoTryerWarning =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can start, "
    "it won't start).";

// Captures the event warnings for one test.
class ActivityTest : public ::testing::Test {
protected:
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const Engine::LogEntry& e : m_Log.entries())
            if (e.level == Engine::LogLevel::Warning) texts.push_back(e.text);
        return texts;
    }

    // The key joins the fixture's address with the id, so tryers with different ids are distinct.
    // The id is recorded before the answer is given, which makes a refusing tryer visible in
    // `asked` too.
    Activity::TryerDelegate Tryer(bool answer, int id) {
        return {DelegateKey{this, static_cast<std::uint64_t>(id)}, [this, answer, id] {
                    asked.push_back(id);
                    return answer;
                }};
    }
    // The listeners hold the activity by reference, so it must stay in place for as long as they
    // can run.
    void CountListeners(Activity& activity) {
        activity.AddStartListener({DelegateKey{this, 100}, [this, &activity] {
                                       EXPECT_TRUE(activity.Active()); // set before listeners run
                                       ++starts;
                                   }});
        activity.AddStopListener({DelegateKey{this, 101}, [this, &activity] {
                                      EXPECT_FALSE(activity.Active());
                                      ++stops;
                                  }});
    }

    std::vector<int> asked;
    int starts = 0, stops = 0;

private:
    Engine::LogCapture m_Log;
};

TEST_F(ActivityTest, FirstRefusingTryerEndsTheStart) {
    Activity run;
    CountListeners(run);
    run.AddStartTryer(Tryer(true, 1));
    run.AddStartTryer(Tryer(false, 2));
    run.AddStartTryer(Tryer(true, 3));
    EXPECT_FALSE(run.TryStart());
    // Tryer 3 would approve but is missing here: the refusal by 2 ends the questioning.
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(starts, 0);
}

TEST_F(ActivityTest, StartAndStopWithApprovingTryers) {
    Activity crouch;
    CountListeners(crouch);
    crouch.AddStartTryer(Tryer(true, 1));
    crouch.AddStopTryer(Tryer(true, 2));
    EXPECT_TRUE(crouch.TryStart());
    EXPECT_EQ(starts, 1);
    asked.clear();
    EXPECT_FALSE(crouch.TryStart()); // already active: nobody is asked
    EXPECT_TRUE(asked.empty());
    // Forcing an activity that is already active tells no listener again, so `starts` stays at 1.
    crouch.ForceStart();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(crouch.TryStop());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(crouch.TryStop());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ActivityTest, WithoutStopTryerOnlyForceStopEndsIt) {
    Activity jump;
    CountListeners(jump);
    jump.AddStartTryer(Tryer(true, 1));
    ASSERT_TRUE(jump.TryStart());
    EXPECT_FALSE(jump.TryStop());
    EXPECT_TRUE(jump.Active());
    EXPECT_TRUE(Warnings().empty()); // silent refusal
    jump.ForceStop();
    EXPECT_FALSE(jump.Active());
    EXPECT_EQ(stops, 1);
    jump.ForceStop();
    EXPECT_EQ(stops, 1);
}

TEST_F(ActivityTest, WithoutStartTryerItWarnsOnEveryTry) {
    Activity aim;
    CountListeners(aim);
    EXPECT_FALSE(aim.TryStart());
    EXPECT_FALSE(aim.TryStart());
    // One warning per try; the repeated message is not suppressed.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{kNoTryerWarning, kNoTryerWarning}));
    aim.ForceStart();
    EXPECT_TRUE(aim.Active());
    EXPECT_EQ(starts, 1);
}

TEST_F(ActivityTest, TryerWhoseTargetIsGoneCountsAsAbsent) {
    Activity walk;
    bool alive = true;
    // Both tries return false, so only the log tells them apart. While the target lives, the tryer
    // refuses without a warning; once it is gone, the activity has no tryer left and warns, giving
    // one entry in total.
    walk.AddStartTryer(Tryer(false, 1).WithTargetAlive([&alive] { return alive; }));
    EXPECT_FALSE(walk.TryStart());
    alive = false;
    EXPECT_FALSE(walk.TryStart());
    EXPECT_EQ(Warnings(), (std::vector<std::string>{kNoTryerWarning}));
}

} // namespace
} // namespace Emberwild
