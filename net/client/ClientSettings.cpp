/*
 * Fills the client settings from a key-value file or from command-line arguments. Both routes end
 * in Apply, which parses one key and value and writes an error text on failure, so a setting obeys
 * the same limits wherever it comes from. The callers gather those texts in their errors list.
 */
#include "net/client/ClientSettings.h"

#include "base/settings/KeyValueFile.h"
#include "base/settings/SettingValues.h"

#include <charconv>
#include <limits>

namespace Net {

bool ClientSettings::ParseEndpoint(const std::string& text, Endpoint& out) {
    // The last colon separates the port, so the host part may itself contain colons. A missing
    // colon or an empty host is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    unsigned port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(begin, end, port);
    // The range is tested before narrowing to 16 bits; otherwise 70000 would turn into port 4464.
    // The output is written only after every check has passed.
    if (ec != std::errc{} || p != end || port == 0 || port > 65535) return false;
    out.host = text.substr(0, colon);
    out.port = static_cast<std::uint16_t>(port);
    return true;
}

bool ClientSettings::Apply(const std::string& key, const std::string& value, std::string& error) {
    bool ok = true;
    if (key == "server")
        ok = ParseEndpoint(value, server);
    else if (key == "application_id")
        applicationId = value;
    else if (key == "region")
        region = value;
    else if (key.rfind("region.", 0) == 0 && key.size() > 7)
        ok = ParseEndpoint(value, regions[key.substr(7)]);
    else if (key == "send_rate") {
        const auto v = Base::SettingValues::Number(value, 0.001, 1000.0);
        ok = v.has_value();
        if (ok) sendRate = *v;
    } else if (key == "max_message_bytes") {
        const auto v = Base::SettingValues::Number<std::size_t>(value, 256, std::numeric_limits<std::size_t>::max());
        ok = v.has_value();
        if (ok) maxMessageBytes = *v;
    } else {
        error = "unknown setting '" + key + "'";
        return false;
    }
    if (!ok) error = "bad value '" + value + "' for '" + key + "'";
    return ok;
}

bool ClientSettings::LoadFile(const std::string& path, std::vector<std::string>& errors) {
    return Base::KeyValueFile::Load(
        path,
        [this](const std::string& key, const std::string& value) {
            std::string error;
            // The result can be ignored because error stays empty when Apply accepts the value.
            Apply(key, value, error);
            return error;
        },
        errors);
}

bool ClientSettings::ApplyArguments(const std::vector<std::string>& args, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        std::string key;
        if (args[i] == "--server")
            key = "server";
        else if (args[i] == "--app-id")
            key = "application_id";
        else if (args[i] == "--region")
            key = "region";
        else
            continue;
        std::string error;
        // The increment consumes the value, so it is not examined as a flag on the next pass. The
        // loop bound guarantees that it exists.
        if (!Apply(key, args[++i], error)) errors.push_back(error);
    }
    // Compares counts because the list may already hold errors from an earlier source, which must
    // not fail this call.
    return errors.size() == before;
}

} // namespace Net
