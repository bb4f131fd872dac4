/*
 * Fills one box's texts and wires its close button to the given manager's HideMessage(); a
 * reference that is unset is skipped.
 */
#include "game/frontend/MessageTemplate.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MessageManager.h"

namespace Emberwild {

void MessageTemplate::ShowMessage(MessageManager& m, const std::string& t, const std::string& d) {
    if (title) title->text = t;
    if (description) description->text = d;
    if (closeButton) closeButton->onClick.AddListener(&m, &MessageManager::HideMessage);
}

} // namespace Emberwild
