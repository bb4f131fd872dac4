#pragma once
// What the menu scenes share: the persistent message-box service (made by the
// first scene that needs it, kept across every scene after that), and the
// plain backdrop of a menu screen.
#include <string>

#include "base/math/Color.h"

namespace Emberwild::Content {

void EnsureMessageService();
// Resets the render settings and makes a camera clearing to `background`, the
// event system and the message service.
void BuildMenuBackdrop(const std::string& cameraName, Engine::Color background);

} // namespace Emberwild::Content
