/*
 * Reads the online settings line by line: the lambda in Load stores the backend's keys itself and
 * hands unknown ones to the network settings.
 */
#include "game/online/OnlineConfig.h"

#include "base/settings/KeyValueFile.h"

namespace Emberwild {

bool OnlineConfig::SetBackend(const std::string& value, std::string& error) {
    if (value == "none") {
        backend.baseUrl.clear();
        backend.titleId.clear();
        return true;
    }
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // A refused value leaves the backend settings as they were.
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        error = "the backend needs an http:// or https:// address, or none";
        return false;
    }
    backend.baseUrl = value;
    return true;
}

bool OnlineConfig::Load(const std::string& path, std::vector<std::string>& errors) {
    auto apply = [this](const std::string& key, const std::string& value) -> std::string {
        std::string error;
        if (key == "backend_url")
            SetBackend(value, error);
        else if (key == "title_id")
            backend.titleId = value;
        else if (key == "ca_cert_file")
            backend.caCertFile = value;
        else
            network.Apply(key, value, error);
        // Still empty when the line was accepted.
        return error;
    };
    return Base::KeyValueFile::Load(path, apply, errors);
}

} // namespace Emberwild
