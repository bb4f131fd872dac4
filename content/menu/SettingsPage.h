#pragma once
// The main menu's settings page: three labelled sliders (look sensitivity,
// draw distance, texture quality) and a back button, driven by the
// SettingsManager on an object that stays active while the page is hidden.
namespace Engine {
class GameObject;
}

namespace Emberwild::Content {

// Builds the page (hidden) under `canvas`; the `Settings` button on `menuPage` opens it.
Engine::GameObject* BuildSettingsPage(Engine::GameObject& canvas, Engine::GameObject& menuPage);

} // namespace Emberwild::Content
