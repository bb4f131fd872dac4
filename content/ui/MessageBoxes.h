#pragma once
// The message service's screen: its own canvas above every scene's, a
// centred rectangle that stacks the boxes, and the box template with its
// close button "MessageClose".
namespace Engine {
class GameObject;
}

namespace Emberwild::Content {

inline constexpr int kMessageCanvasOrder = 1000; // above every scene canvas

// A template object (not in the scene) carrying a MessageTemplate.
Engine::GameObject* BuildMessageTemplate();
// Creates the persistent "MessageManager" object with its canvas now.
Engine::GameObject* BuildMessageService();
// Makes the service before each world's first scene, once per process.
void RegisterMessageService();

} // namespace Emberwild::Content
