#pragma once
// The menu's feedback form and moderation panel, with their buttons in the
// lower left corner of the menu page ("Feedback"; "Moderation", shown to
// moderators only).
namespace Engine {
class GameObject;
}

namespace Emberwild::Content {

void BuildFeedbackScreens(Engine::GameObject& canvas, Engine::GameObject& menuPage);

} // namespace Emberwild::Content
