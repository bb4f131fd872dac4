#pragma once
// The terms window of the main menu: accepting is remembered on the device.
#include <string>

#include "engine/core/Component.h"

namespace Emberwild {

class PrivacyPolicyAndTerms : public Engine::Component {
public:
    void OpenURL(const std::string& url);
    // Stored, not flushed: the store writes it when the application ends at the latest.
    void AcceptTerms();
    void Exit();
};

} // namespace Emberwild
