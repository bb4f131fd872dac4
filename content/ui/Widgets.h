#pragma once
// Small builders for the scenes' screens: a canvas, panels, labels and buttons.
#include <string>
#include <vector>

#include "base/math/Color.h"
#include "engine/ui/RectLayout.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class ScrollRect;
class Image;
class InputField;
class Text;
enum class ContentType;
} // namespace Engine

namespace Emberwild::Content {

Engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A widget object with its layout rectangle under `parent`.
Engine::GameObject* MakeWidget(const std::string& name, Engine::GameObject& parent, const Engine::RectLayout& layout);
Engine::Image* MakePanel(const std::string& name, Engine::GameObject& parent, const Engine::RectLayout& layout,
                         Engine::Color color);
Engine::Text* MakeLabel(const std::string& name, Engine::GameObject& parent, const Engine::RectLayout& layout,
                        const std::string& text, float fontSize, bool centred = true);
// A tinted button with a centred caption; its object is named `name`.
Engine::Button* MakeButton(const std::string& name, Engine::GameObject& parent, const Engine::RectLayout& layout,
                           const std::string& caption, Engine::Color color = {0.18f, 0.22f, 0.16f, 0.92f});
// A single-line text field on a dark panel, with a grey hint while empty.
Engine::InputField* MakeInputField(const std::string& name, Engine::GameObject& parent,
                                   const Engine::RectLayout& layout, const std::string& hint, Engine::ContentType type);
// A clipped, vertically scrolling list on a faint panel: its children go
// under the returned list's content ("Content"), stacked `spacing` pixels
// apart inside a 10-pixel padding, and the content grows to fit them.
Engine::ScrollRect* MakeScrollList(const std::string& name, Engine::GameObject& parent,
                                   const Engine::RectLayout& layout, float spacing);
// A drop-down list showing its choice; tapped, it lists the options below it.
// Build it after the widgets its open list should cover.
Engine::Dropdown* MakeDropdown(const std::string& name, Engine::GameObject& parent, const Engine::RectLayout& layout,
                               const std::vector<std::string>& options);
// Centred at (x, y) pixels from the anchor point.
Engine::RectLayout At(Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
// From the top-left corner of the parent, `position` pixels right and down.
Engine::RectLayout TopLeft(Engine::Vector2 position, Engine::Vector2 size);
// The whole parent less `inset` pixels on every side.
Engine::RectLayout Fill(float inset = 0);

} // namespace Emberwild::Content
