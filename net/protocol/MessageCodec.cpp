/*
 * Turns messages into packets and back. A packet is a version byte, the message's variant index as
 * its type byte, and then its fields. Both archives are passed to the same Visit(), so one field
 * list serves writing and reading. Decode() checks the header, picks the decoder for the type from
 * a table built at compile time, and returns a message only if its fields use up the packet
 * exactly.
 */
#include "net/protocol/MessageCodec.h"

#include <array>
#include <type_traits>
#include <utility>

#include "net/protocol/ByteReader.h"
#include "net/protocol/ByteWriter.h"

namespace Net {
namespace {

// The highest value ReadArchive accepts for an enum. An enum without its own entry is refused for
// anything but 0, so a new wire enum needs one, and an enumerator added at the end must be entered
// here.
template <class E> constexpr std::uint8_t kEnumMax = 0;
template <> constexpr std::uint8_t kEnumMax<RpcTarget> = static_cast<std::uint8_t>(RpcTarget::Player);
template <> constexpr std::uint8_t kEnumMax<JoinMode> = static_cast<std::uint8_t>(JoinMode::JoinOrCreate);
template <> constexpr std::uint8_t kEnumMax<JoinError> = static_cast<std::uint8_t>(JoinError::TooManyAttempts);
template <> constexpr std::uint8_t kEnumMax<RefuseCode> = static_cast<std::uint8_t>(RefuseCode::ServerShutdown);

template <class T>
concept Visitable = requires(T t, int& a) {
    // Tried with an int because the archives are declared further down; it only asks for a Visit()
    // that takes an lvalue.
    t.Visit(a);
};

// The field's type picks the overload and with it the wire form. Each must mirror its partner in
// ReadArchive, as a different width or order on one side would shift the rest of the packet.
struct WriteArchive {
    ByteWriter& w;
    void operator()(std::uint8_t v) { w.U8(v); }
    void operator()(std::uint16_t v) { w.U16(v); }
    void operator()(std::uint32_t v) { w.U32(v); }
    void operator()(std::int32_t v) { w.I32(v); }
    void operator()(bool v) { w.Bool(v); }
    void operator()(const std::string& v) { w.String(v); }
    void operator()(const Value& v) { w.WriteValue(v); }
    void operator()(const Engine::Vector3& v) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    void operator()(const Engine::Quaternion& v) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
        w.F32(v.w);
    }
    template <class E>
    requires std::is_enum_v<E>
    void operator()(E v) { w.U8(static_cast<std::uint8_t>(v)); }
    template <class T> void operator()(const std::vector<T>& items) {
        // Count and loop stop at the same limit: 70000 items go out as a count of 65535 and that
        // many items.
        w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), 0xFFFF)));
        for (std::size_t i = 0; i < items.size() && i < 0xFFFF; ++i) (*this)(items[i]);
    }
    template <class K, class V> void operator()(const std::map<K, V>& items) {
        w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), 0xFFFF)));
        std::size_t n = 0;
        for (const auto& [k, v] : items) {
            // Compared before it is raised, so exactly 65535 pairs are written, matching the
            // count.
            if (n++ == 0xFFFF) break;
            (*this)(k);
            (*this)(v);
        }
    }
    // Visit() also serves reading, which fills the fields, hence the const_cast. The overloads
    // above take values or const references, so writing leaves the message as it was.
    template <class T>
    requires Visitable<T>
    void operator()(const T& t) { const_cast<T&>(t).Visit(*this); }
};

// Reports nothing itself: faults latch in r, and DecodeAs() looks at them once at the end.
struct ReadArchive {
    ByteReader& r;
    void operator()(std::uint8_t& v) { v = r.U8(); }
    void operator()(std::uint16_t& v) { v = r.U16(); }
    void operator()(std::uint32_t& v) { v = r.U32(); }
    void operator()(std::int32_t& v) { v = r.I32(); }
    void operator()(bool& v) { v = r.Bool(); }
    void operator()(std::string& v) { v = r.String(); }
    void operator()(Value& v) { v = r.ReadValue(); }
    void operator()(Engine::Vector3& v) {
        v.x = r.F32();
        v.y = r.F32();
        v.z = r.F32();
    }
    void operator()(Engine::Quaternion& v) {
        v.x = r.F32();
        v.y = r.F32();
        v.z = r.F32();
        v.w = r.F32();
    }
    template <class E>
    requires std::is_enum_v<E>
    void operator()(E& v) {
        const auto raw = r.U8();
        // Fail() does not leave the function, so the bad value is still stored below. It goes no
        // further, because DecodeAs() discards the message.
        if (raw > kEnumMax<E>) r.Fail("enum value " + std::to_string(raw) + " out of range");
        v = static_cast<E>(raw);
    }
    // A count larger than the bytes left cannot be honest (every element
    // takes at least one byte), so nothing is reserved for it.
    bool CountFits(std::uint16_t n) {
        // A count of 5 with 3 bytes left fails. After an earlier fault both sides are 0, which
        // passes and leaves the caller with nothing to read.
        if (n <= r.Remaining()) return true;
        r.Fail("count " + std::to_string(n) + " exceeds the " + std::to_string(r.Remaining()) + " bytes left");
        return false;
    }
    template <class T> void operator()(std::vector<T>& items) {
        const auto n = r.U16();
        if (!CountFits(n)) return;
        items.resize(n);
        for (auto& item : items) {
            // Stops at the first fault; the remaining items keep their default values.
            if (!r.Ok()) return;
            (*this)(item);
        }
    }
    template <class K, class V> void operator()(std::map<K, V>& items) {
        const auto n = r.U16();
        if (!CountFits(n)) return;
        for (std::uint16_t i = 0; i < n && r.Ok(); ++i) {
            K k{};
            V v{};
            (*this)(k);
            (*this)(v);
            // Ok() is tested first, so a pair that was cut short is neither stored nor mistaken
            // for a duplicate.
            if (r.Ok() && !items.emplace(std::move(k), std::move(v)).second) r.Fail("duplicate key in map");
        }
    }
    template <class T>
    requires Visitable<T>
    void operator()(T& t) { t.Visit(*this); }
};

template <std::size_t I> DecodeResult DecodeAs(ByteReader& reader) {
    std::variant_alternative_t<I, Message> message;
    ReadArchive archive{reader};
    archive(message);
    // Leftover bytes mean the two ends disagree on the layout, so they are a fault too.
    if (reader.Ok() && !reader.AtEnd()) reader.Fail(std::to_string(reader.Remaining()) + " trailing bytes");
    if (!reader.Ok()) return {std::nullopt, std::string(MessageCodec::TypeName(I)) + ": " + reader.Error()};
    return {Message{std::in_place_index<I>, std::move(message)}, {}};
}

template <std::size_t... I> constexpr auto MakeDecoders(std::index_sequence<I...>) {
    return std::array<DecodeResult (*)(ByteReader&), sizeof...(I)>{&DecodeAs<I>...};
}

constexpr auto kDecoders = MakeDecoders(std::make_index_sequence<std::variant_size_v<Message>>{});

// Must follow the order of the alternatives in Message. Too many names will not compile, but too
// few will, and leave null pointers at the end.
constexpr std::array<const char*, std::variant_size_v<Message>> kTypeNames = {
    "Hello",          "JoinLobby",      "RoomRequest",   "LeaveRoom",        "SendRpc",      "SendInstantiate",
    "SendDestroy",    "SendStream",     "SendLoadLevel", "SetNickname",      "Welcome",      "Refused",
    "LobbyJoined",    "RoomList",       "JoinedRoom",    "JoinFailed",       "LeftRoom",     "PlayerEntered",
    "PlayerLeft",     "MasterSwitched", "RelayRpc",      "RelayInstantiate", "RelayDestroy", "RelayStream",
    "RelayLoadLevel", "RelayNickname",  "KickPlayer"};

} // namespace

const char* MessageCodec::TypeName(std::size_t typeIndex) {
    return typeIndex < kTypeNames.size() ? kTypeNames[typeIndex] : "unknown";
}

std::vector<std::uint8_t> MessageCodec::Encode(const Message& message) {
    // Most messages fit: one allocation instead of one per doubling.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(128);
    EncodeInto(message, bytes);
    return bytes;
}

// The writer takes over the storage of out and hands it back, so a reused buffer keeps its
// capacity while its old content is discarded.
void MessageCodec::EncodeInto(const Message& message, std::vector<std::uint8_t>& out) {
    ByteWriter writer(std::move(out));
    writer.U8(kProtocolVersion);
    // The index is the type on the wire, so reordering the alternatives of Message changes the
    // protocol.
    writer.U8(static_cast<std::uint8_t>(message.index()));
    WriteArchive archive{writer};
    std::visit([&](const auto& m) { archive(m); }, message);
    out = writer.Take();
}

// Both header bytes are read before the single Ok() check, since U8() returns 0 past the end. The
// version is tested before the type, because type numbers have a meaning only within one version.
DecodeResult MessageCodec::Decode(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const auto version = reader.U8();
    const auto type = reader.U8();
    if (!reader.Ok())
        return {std::nullopt, "packet shorter than its header (" + std::to_string(bytes.size()) + " bytes)"};
    if (version != kProtocolVersion) return {std::nullopt, "protocol version " + std::to_string(version)};
    if (type >= kDecoders.size()) return {std::nullopt, "unknown message type " + std::to_string(type)};
    return kDecoders[type](reader);
}

} // namespace Net
