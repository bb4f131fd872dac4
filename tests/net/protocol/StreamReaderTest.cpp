/*
 * Writes four values and reads them back twice, once with the right types until nothing is left
 * and once with a wrong type, to pin how StreamReader reports failure.
 */
#include <gtest/gtest.h>

#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"

namespace Net {
namespace {

TEST(StreamReader, ReadsInWrittenOrderAndATypeMismatchEndsTheRead) {
    StreamWriter w;
    w.Write(Engine::Vector3{1, 2, 3}).Write(true).Write(0.5f).Write(std::string("tail"));
    const Values values = w.Take();

    StreamReader ok(values);
    EXPECT_EQ(ok.Read<Engine::Vector3>(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(ok.Read<bool>(), true);
    EXPECT_EQ(ok.Read<float>(), 0.5f);
    EXPECT_EQ(ok.Read<std::string>(), "tail");
    EXPECT_FALSE(ok.Failed());
    EXPECT_FALSE(ok.Read<float>()) << "past the end";
    EXPECT_NE(ok.Error().find("past the end"), std::string::npos);

    StreamReader mismatched(values);
    EXPECT_TRUE(mismatched.Read<Engine::Vector3>());
    EXPECT_FALSE(mismatched.Read<std::int32_t>()) << "a bool is not an int";
    // Positions count values from 0: the vector was 0, so the bool is 1.
    EXPECT_EQ(mismatched.Error(), "type error at position 1: expected int, got bool");
    // A bool is what comes next in the data, so this would succeed if the reader merely stayed in
    // place.
    EXPECT_FALSE(mismatched.Read<bool>()) << "the read stays ended after a type error";
    EXPECT_EQ(mismatched.Remaining(), 0u);
}

} // namespace
} // namespace Net
