/*
 * Writes the application version with a leading "v"; an object without a Text is left alone.
 */
#include "game/frontend/Version.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"

namespace Emberwild {

void Version::Start() {
    if (Engine::Text* text = GetComponent<Engine::Text>()) text->text = "v" + Engine::Application::version();
}

} // namespace Emberwild
