/*
 * Tests the message codec in both directions. Messages built in code must come back equal after
 * Encode() and Decode(), and packets damaged or assembled byte by byte must be refused with the
 * right reason. The handmade packets take their type byte from the index of the message in the
 * Message variant, so they follow the variant if its order changes. Decode() reports through two
 * fields, message on success and error on refusal, and the tests look at both.
 */
#include <gtest/gtest.h>

#include "net/protocol/ByteWriter.h"
#include "net/protocol/MessageCodec.h"

namespace Net {
namespace {

// A packet starts with two bytes, the protocol version and the message type.
std::vector<std::uint8_t> Header(std::size_t type) { return {kProtocolVersion, static_cast<std::uint8_t>(type)}; }

TEST(MessageCodec, EveryValueTypeAndNestedArraysSurviveTheWire) {
    // 1 << 40 does not fit in 32 bits, so narrowing it on the way would show. The accented letter
    // takes more than one byte in UTF-8, so a length counted in characters would cut the text. The
    // last value holds an array inside an array.
    const Values args = {Value(-7),
                         Value(std::int64_t{1} << 40),
                         Value(2.5f),
                         Value(true),
                         Value("héllo"),
                         Value(Engine::Vector2{1, 2}),
                         Value(Engine::Vector3{1, 2, 3}),
                         Value(Engine::Quaternion{0.1f, 0.2f, 0.3f, 0.9f}),
                         Value(ValueArray{Value(1), Value(ValueArray{Value(false), Value("x")})})};
    const auto bytes = MessageCodec::Encode(SendRpc{RpcTarget::OthersBuffered, 3, 1001, "SetItemRPC", args});
    const auto decoded = MessageCodec::Decode(bytes);
    // ASSERT rather than EXPECT, since the next line dereferences message.
    ASSERT_TRUE(decoded.message) << decoded.error;
    const auto& rpc = std::get<SendRpc>(*decoded.message);
    EXPECT_EQ(rpc.target, RpcTarget::OthersBuffered);
    EXPECT_EQ(rpc.targetActor, 3);
    EXPECT_EQ(rpc.view, 1001u);
    EXPECT_EQ(rpc.method, "SetItemRPC");
    EXPECT_EQ(rpc.args, args);
}

TEST(MessageCodec, RoomMessagesWithMapsAndListsRoundTrip) {
    // The second player ends in an empty string and the properties mix a bool with an int, so
    // empty and differently typed entries are covered inside a list and a map.
    JoinedRoom joined{"Room 1", true, 2, 1, 4, {{1, "a", "u1"}, {2, "b", ""}}, {{"PW", Value(true)}, {"n", Value(3)}},
                      1};
    const auto decoded = MessageCodec::Decode(MessageCodec::Encode(joined));
    ASSERT_TRUE(decoded.message) << decoded.error;
    const auto& back = std::get<JoinedRoom>(*decoded.message);
    EXPECT_EQ(back.players, joined.players);
    EXPECT_EQ(back.properties, joined.properties);
    EXPECT_EQ(back.scene, 1);
    EXPECT_EQ(back.localActor, 2);
}

TEST(MessageCodec, MalformedPacketsAreRefusedWithAReason) {
    const auto hello = MessageCodec::Encode(Hello{kProtocolVersion, "app", "nick", 0, "", {}});
    // One byte short and, below, one byte too many: a packet has to be used up exactly.
    const std::vector<std::uint8_t> truncated(hello.begin(), hello.end() - 1);
    std::vector<std::uint8_t> trailing(hello.begin(), hello.end());
    trailing.push_back(0);
    // The two zeros are the length of an empty name, which makes 7 the byte read for created.
    auto badBool = Header(Message(JoinedRoom{}).index());
    // A name, then created = 7 (not a bool).
    badBool.insert(badBool.end(), {0, 0, 7});
    auto hugeCount = Header(Message(RoomList{}).index());
    // Announces 65535 rooms with no bytes behind the count, so the count itself has to be checked
    // against what is left of the packet.
    hugeCount.insert(hugeCount.end(), {0xFF, 0xFF});
    auto badEnum = Header(Message(SendRpc{}).index());
    // The target is the first field of SendRpc, so 99 is read as an RpcTarget.
    badEnum.push_back(99);
    auto badTag = Header(Message(SendStream{}).index());
    // View 1 in four bytes, low byte first, then a count of one value in two bytes, then 42 where
    // the value's tag belongs.
    badTag.insert(badTag.end(), {1, 0, 0, 0, 1, 0, 42});
    // Arrays nested past the depth limit.
    auto deep = Header(Message(SendStream{}).index());
    deep.insert(deep.end(), {1, 0, 0, 0, 1, 0});
    // Each turn opens an array with one element, three bytes a level, so 192 bytes nest 64 deep.
    for (int i = 0; i < 64; ++i) deep.insert(deep.end(), {static_cast<std::uint8_t>(ValueType::Array), 1, 0});
    deep.insert(deep.end(), {0, 1, 0, 0, 0});

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "shorter than its header"},
        {"other version", {9, 0}, "protocol version 9"},
        {"unknown type", {kProtocolVersion, 200}, "unknown message type"},
        {"truncated", truncated, "truncated"},
        {"trailing bytes", trailing, "trailing"},
        {"bool out of range", badBool, "bool byte 7"},
        {"count larger than the packet", hugeCount, "exceeds"},
        {"enum out of range", badEnum, "enum value 99"},
        {"unknown value tag", badTag, "unknown value tag 42"},
        {"nesting too deep", deep, "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = MessageCodec::Decode(c.bytes);
        EXPECT_FALSE(decoded.message);
        // Looking for the reason as well as the refusal catches a packet that is turned down for
        // some other fault than the one its case is about.
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
}

TEST(MessageCodec, DuplicateMapKeysAreRefused) {
    // Written field by field, as the packet has to carry the same key twice.
    ByteWriter w;
    w.U8(kProtocolVersion);
    w.U8(static_cast<std::uint8_t>(Message(Hello{}).index()));
    // The version appears twice, once in the header and once as the first field of Hello.
    w.U8(kProtocolVersion);
    w.String("app");
    w.String("nick");
    w.U8(1);
    w.String("user");
    // Matches the two entries the loop writes, so the repeated key is the only thing wrong with
    // the packet.
    w.U16(2);
    for (int i = 0; i < 2; ++i) {
        w.String("token");
        // The values differ, so keeping either the first or the last entry would silently pick one
        // of two tokens.
        w.String(i == 0 ? "good" : "evil");
    }
    const auto decoded = MessageCodec::Decode(w.Bytes());
    EXPECT_FALSE(decoded.message);
    EXPECT_NE(decoded.error.find("duplicate key"), std::string::npos) << decoded.error;
}

} // namespace
} // namespace Net
