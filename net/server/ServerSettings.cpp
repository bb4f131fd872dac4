/*
 * Turns textual settings into typed ServerSettings fields. Setters maps each key to a function
 * that parses, checks and stores one value; Apply looks the key up and runs that function, and
 * LoadFile feeds Apply the pairs of a file. A rejected value leaves its field as it was, so the
 * default or an earlier value stays in force. The authentication secret is resolved separately, on
 * request, because it may live in a file of its own.
 */
#include "net/server/ServerSettings.h"

#include "base/settings/KeyValueFile.h"
#include "base/settings/SettingValues.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace Net {
namespace {

namespace Values = Base::SettingValues;

// Stores a parsed value; false (and the field untouched) when it is absent.
template <class T> bool Store(const std::optional<T>& value, T& field) {
    // Writing only on success is what lets a bad number keep the previous setting.
    if (value) field = *value;
    return value.has_value();
}

// "A, B ,C" -> {A, B, C}; empty text clears the set.
bool ParseNames(const std::string& text, std::set<std::string>& out) {
    // Collected aside and then swapped in whole, so a repeated key replaces the set and does not
    // add to it: "Fire, Jump" followed by "Jump" leaves only Jump.
    std::set<std::string> names;
    std::stringstream list(text);
    for (std::string name; std::getline(list, name, ',');) {
        name = Base::KeyValueFile::Trim(name);
        // Doubled or trailing commas are harmless: "A,,B," gives A and B.
        if (name.empty()) continue;
        names.insert(name);
    }
    out = std::move(names);
    // No text counts as a bad list, so Apply never reports an error for this kind of value.
    return true;
}

using Setter = std::function<bool(ServerSettings&, const std::string&)>;

// The table names T explicitly because the literal bounds are often of another type than the
// field: 0 and 65535 are int while port is 16 bits, and deduction would fail. The lambda copies
// the member pointer and the bounds, since it outlives this call.
template <class T> Setter Number(T ServerSettings::*field, T minimum, T maximum) {
    return
        [=](ServerSettings& s, const std::string& v) { return Store(Values::Number(v, minimum, maximum), s.*field); };
}
// Any text is accepted as it stands, so a wrong bind address shows up only when RoomServer::Start
// parses it.
Setter Text(std::string ServerSettings::*field) {
    return [=](ServerSettings& s, const std::string& v) {
        s.*field = v;
        return true;
    };
}

const std::map<std::string, Setter>& Setters() {
    // 2^40 is 1,099,511,627,776. The constant needs a 64-bit size_t; with 32 bits the shift would
    // not compile.
    constexpr std::size_t kBig = std::size_t{1} << 40;
    // Built once, on the first call, and only read afterwards. The setters receive the object as
    // an argument, so one table serves every ServerSettings. A setting without an entry here is
    // reported as unknown.
    static const std::map<std::string, Setter> setters = {
        {"bind", Text(&ServerSettings::bindAddress)},
        {"rooms_port", Number<std::uint16_t>(&ServerSettings::port, 0, 65535)},
        {"data", Text(&ServerSettings::dataDirectory)},
        {"application_id", Text(&ServerSettings::applicationId)},
        {"logged_rpcs", [](ServerSettings& s, const std::string& v) { return ParseNames(v, s.loggedRpcs); }},
        {"auth_required",
         [](ServerSettings& s, const std::string& v) { return Store(Values::Switch(v), s.authRequired); }},
        {"auth_secret", Text(&ServerSettings::authSecret)},
        {"auth_secret_file", Text(&ServerSettings::authSecretFile)},
        // Not "max_connections": the backend, read from the same file, owns that key.
        {"max_peers", Number<std::size_t>(&ServerSettings::maxConnections, 1, 4095)},
        {"max_peers_per_address", Number<std::size_t>(&ServerSettings::maxPeersPerAddress, 1, 4095)},
        {"max_pending_connections", Number<std::size_t>(&ServerSettings::maxPendingConnections, 1, 4095)},
        {"socket_buffer_bytes", Number<std::size_t>(&ServerSettings::socketBufferBytes, 64 * 1024, 1 << 30)},
        {"hello_timeout", Number<double>(&ServerSettings::helloTimeout, 0.1, 3600)},
        {"max_message_bytes", Number<std::size_t>(&ServerSettings::maxMessageBytes, 256, 32 * 1024 * 1024)},
        {"max_waiting_bytes", Number<std::size_t>(&ServerSettings::maxWaitingBytes, 1024, 256 * 1024 * 1024)},
        {"max_queued_packets", Number<std::size_t>(&ServerSettings::maxQueuedPackets, 16, kBig)},
        {"replay_byte_rate", Number<double>(&ServerSettings::replayByteRate, 64 * 1024, 1e12)},
        {"max_queued_bytes", Number<std::size_t>(&ServerSettings::maxQueuedBytes, 64 * 1024, kBig)},
        {"rpc_rate", Number<double>(&ServerSettings::rpcRate, 0.1, 1e9)},
        {"rpc_burst", Number<double>(&ServerSettings::rpcBurst, 1, 1e9)},
        {"instantiate_rate", Number<double>(&ServerSettings::instantiateRate, 0.1, 1e9)},
        {"instantiate_burst", Number<double>(&ServerSettings::instantiateBurst, 1, 1e9)},
        {"stream_rate", Number<double>(&ServerSettings::streamRate, 0.1, 1e9)},
        {"stream_burst", Number<double>(&ServerSettings::streamBurst, 1, 1e9)},
        {"byte_rate", Number<double>(&ServerSettings::byteRate, 1024, 1e12)},
        {"byte_burst", Number<double>(&ServerSettings::byteBurst, 64 * 1024, 1e12)},
        {"room_request_rate", Number<double>(&ServerSettings::roomRequestRate, 0.01, 1e9)},
        {"room_request_burst", Number<double>(&ServerSettings::roomRequestBurst, 1, 1e9)},
        {"dropped_rate", Number<double>(&ServerSettings::droppedRate, 0.01, 1e9)},
        {"dropped_burst", Number<double>(&ServerSettings::droppedBurst, 1, 1e9)},
        {"password_rate", Number<double>(&ServerSettings::passwordRate, 0.001, 1e9)},
        {"password_burst", Number<double>(&ServerSettings::passwordBurst, 1, 1e9)},
        {"room_password_rate", Number<double>(&ServerSettings::roomPasswordRate, 0.001, 1e9)},
        {"room_password_burst", Number<double>(&ServerSettings::roomPasswordBurst, 1, 1e9)},
        {"log_interval", Number<double>(&ServerSettings::logInterval, 0.0, 86400)},
        {"max_buffered_per_room", Number<std::size_t>(&ServerSettings::maxBufferedPerRoom, 0, kBig)},
        {"max_buffered_per_member", Number<std::size_t>(&ServerSettings::maxBufferedPerMember, 0, kBig)},
        {"max_rooms_per_client", Number<std::size_t>(&ServerSettings::maxRoomsPerClient, 1, kBig)},
        {"max_rooms", Number<std::size_t>(&ServerSettings::maxRooms, 1, kBig)},
        {"max_players_cap", Number<std::uint8_t>(&ServerSettings::maxPlayersCap, 1, 255)},
        {"max_name_length", Number<std::size_t>(&ServerSettings::maxNameLength, 1, 1024)},
        {"max_method_length", Number<std::size_t>(&ServerSettings::maxMethodLength, 1, 1024)},
        {"max_path_length", Number<std::size_t>(&ServerSettings::maxPathLength, 1, 4096)},
        {"max_views_per_object", Number<std::size_t>(&ServerSettings::maxViewsPerObject, 1, 999)},
        {"room_list_interval",
         [](ServerSettings& s,
            const std::string& v) { return Store(Values::Duration(v, 0.0, 60.0), s.roomListInterval); }},
    };
    return setters;
}

} // namespace

bool ServerSettings::Apply(const std::string& key, const std::string& value, std::string& error) {
    const auto it = Setters().find(key);
    if (it == Setters().end()) {
        // A mistyped line ("auth_secret: value = x") puts the value in the
        // key: only something shaped like a key name is echoed.
        const bool keyShaped = !key.empty() && key.size() <= 64 &&
                               key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") == std::string::npos;
        // "max_peer" is echoed as an unknown setting, while "auth_secret: value" contains a colon
        // and a space and gets the neutral text. Capital letters also count as not key-shaped.
        error = keyShaped ? "unknown setting '" + key + "'" : "unknown setting (not a key name)";
        return false;
    }
    if (!it->second(*this, value)) {
        error = "bad value for '" + key + "'"; // the value may be a secret: never echoed
        return false;
    }
    return true;
}

bool ServerSettings::LoadFile(const std::string& path, std::vector<std::string>& errors) {
    // Pairs are applied straight to this object with no rollback: those accepted stay even if
    // others fail, and keys absent from the file keep their values.
    return Base::KeyValueFile::Load(
        path,
        [this](const std::string& key, const std::string& value) {
            // Apply writes the error only on failure, so its bool can be ignored: an accepted pair
            // returns an empty string. A fresh string for each pair keeps an earlier error from
            // being reported again.
            std::string error;
            Apply(key, value, error);
            return error;
        },
        errors);
}

std::string ServerSettings::ResolveAuthSecret() const {
    // A secret given directly wins over any file and is returned untrimmed.
    if (!authSecret.empty()) return authSecret;
    std::string file = authSecretFile;
    // The data directory is only the fallback when no file is named: "/srv/game" gives
    // "/srv/game/auth_secret".
    if (file.empty() && !dataDirectory.empty()) file = dataDirectory + "/auth_secret";
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    // A file that is missing or cannot be opened adds nothing, so the result is empty, just as
    // when no secret is configured. Nothing is cached here, which lets RoomServer call again later
    // and find a file written in the meantime.
    content << in.rdbuf();
    // Trimming keeps the newline that editors put at the end of a file from becoming part of the
    // secret.
    return Base::KeyValueFile::Trim(content.str());
}

} // namespace Net
