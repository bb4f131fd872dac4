#pragma once
// The item inspector beside the inventory window: name, icon, the two
// descriptions, the wear bar, the magazine line and the buttons
// "DropButton", "ConsumeButton" and "DismantleButton". Its rectangle keeps a
// tapped slot selected while the player presses those buttons.
#include "base/math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace Emberwild::GUISystem {
class ItemInspector;
}

namespace Emberwild::Content {

// `windowSize` is the inventory window's, which the panel sits left of.
GUISystem::ItemInspector* BuildInspectorPanel(Engine::GameObject& root, Engine::Vector2 windowSize);

} // namespace Emberwild::Content
