/*
 * Checks that a player copy owned by another client follows streamed states and refuses those with
 * a NaN or an infinity. Each row is written to a StreamWriter, read back through a StreamReader
 * and handed to SerializeState; then time passes and the copy's transform and the log show whether
 * the state was used.
 */
#include <limits>

#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"
#include "tests/game/player/MovementFixture.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct StateCase {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 direction;
    bool applied;
};

// This copy belongs to another client: it follows the states the owner streams.
class RemoteState : public MovementFixture, public ::testing::WithParamInterface<StateCase> {
protected:
    // The flag is cleared before the first frame, so the copy never runs as the local player.
    RemoteState() { movement->m_IsMine = false; }

    bool Receive(const StateCase& c) {
        Net::StreamWriter writer;
        // The values carry no names here, so their order has to match the order in which
        // SerializeState reads them.
        writer.Write(c.position).Write(c.rotation).Write(c.direction).Write(true).Write(false);
        Net::StreamReader reader(writer.GetValues());
        return movement->SerializeState(reader);
    }
};

TEST_P(RemoteState, OnlyFiniteStatesMoveTheCopy) {
    const StateCase& c = GetParam();
    const Vector3 start = position();
    EXPECT_EQ(Receive(c), c.applied);
    // Two seconds give the copy time to arrive at the received position.
    Seconds(2.0);
    const float moved = (position() - start).Magnitude();
    const Quaternion r = hub->transform().rotation();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
    if (c.applied) {
        EXPECT_NEAR((position() - c.position).Magnitude(), 0.0f, 0.01f);
        EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 0);
    } else {
        // The match is exact: a refused state leaves the copy where it was, and it does not even
        // drop the 0.02 to the ground.
        EXPECT_FLOAT_EQ(moved, 0.0f);
        EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 1);
    }
}

// Each refused row spoils a single field, so a missing check on that field cannot hide behind
// another.
INSTANTIATE_TEST_SUITE_P(
    Fields, RemoteState,
    ::testing::Values(StateCase{"Finite", {3.0f, 0.02f, 4.0f}, Quaternion::Identity(), {0.0f, 0.0f, 1.0f}, true},
                      StateCase{"NaNPosition", {kNaN, 0.0f, 0.0f}, Quaternion::Identity(), {}, false},
                      StateCase{"InfinitePosition", {0.0f, kInf, 0.0f}, Quaternion::Identity(), {}, false},
                      StateCase{"NaNRotation", {3.0f, 0.0f, 4.0f}, {kNaN, 0.0f, 0.0f, 1.0f}, {}, false},
                      StateCase{"NaNDirection", {3.0f, 0.0f, 4.0f}, Quaternion::Identity(), {0.0f, 0.0f, kNaN}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Emberwild::PlayerTest
