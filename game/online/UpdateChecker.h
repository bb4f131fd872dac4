#pragma once
// Tells the player once a run that a newer version is published: after the
// login it reads the latest version for this platform (and an optional
// title and text) from the backend's title data and, when that version is
// newer than the running one, raises a message box. Never blocks play.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Emberwild {

class UpdateChecker : public Engine::Component {
public:
    static constexpr const char* PlatformVersionKey = "version_android";
    static constexpr const char* KeyTitle = "UpdateTitle";
    static constexpr const char* KeyMessage = "UpdateMessage";
    static constexpr const char* DefaultTitle = "UPDATE";
    static constexpr const char* DefaultMessage =
        "A new version ({version}) is available. Please update the game in the store.";

    // Makes the persistent "UpdateChecker" object.
    static void Bootstrap();
    void CheckForUpdate();

    // Whole numbers between the dots; a part that is not one (letters,
    // overflow) counts 0; an empty version is [0].
    static std::vector<int> Parse(const std::string& version);
    // Position by position, a missing position counting 0.
    static bool IsNewer(const std::string& candidate, const std::string& current);

    static void ResetForTests() { _alreadyNotified = false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTitleData(const std::map<std::string, std::string>& data);
    static inline bool _alreadyNotified = false;
    bool m_Subscribed = false;
};

} // namespace Emberwild
