#pragma once
// A timed input script for the headless driver and photographed runs. One
// input per line, times in seconds of game time from the start:
//   <seconds> axis <name> <value>          e.g. 3.0 axis Vertical 1
//   <seconds> button <name> down|up        Jump, Run, Crouch, Attack, Aim, Interact, Inventory, Build
//   <seconds> key <name> down|up           a key name such as Space or W
//   <seconds> text <characters>            typed text (the rest of the line)
//   <seconds> ui <object name>             a click on the button widget with that object name
//   <seconds> <world line>                 the lines of WorldCommands.h (look, teleport, give, ...)
//   <seconds> touch <x> <y> down|up        a finger on the screen at that pixel, from the bottom-left
//   <seconds> screenshot <file.png>        saves the picture of that frame (window runs only)
//   <seconds> give|tab|recipe|craftcancel|itemtext ...   items and crafting (ItemLines.h)
//   <seconds> hotbar|tap|drag|durability|vital ...         the player's panels (PlayerLines.h)
//   <seconds> look|teleport|spawn|damage|rpc ...          players, creatures and calls (ScriptCommands.h)
//   <seconds> field|host|join|chat|kick|wear|snapshot|wait ...   see RoomCommands.h
//   <seconds> drag|durability ...           slots of any shown grid (PlayerLines.h)
// Blank lines and lines starting with '#' are skipped. A line that does not
// parse is logged with its number and skipped; the rest of the script runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/emberwild/WorldCommands.h"
#include "base/math/Vector2.h"
#include "apps/emberwild/RoomCommands.h"
#include "base/math/Vector3.h"
#include "engine/input/KeyCode.h"

namespace Emberwild::Driver {

struct ScriptEvent {
    enum class Kind { Axis, Button, Key, Text, Ui, Touch, Screenshot, Item, World, Command, Room, Player };
    double time = 0.0;
    Kind kind = Kind::Axis;
    std::string name;         // axis, button, key name or object name; the text for Text, the path for Screenshot
    float value = 0.0f;       // axis value
    bool down = false;        // buttons, keys and touches
    Engine::Vector2 position; // touches, pixels from the bottom-left
    Engine::KeyCode key = Engine::KeyCode::None;
    WorldCommand world;
    RoomCommand room; // the online, wait and snapshot lines
    int line = 0;
    std::string verb;               // Item, Command and Player: the line's verb
    std::vector<std::string> words; // Command: the words after the verb
    std::string collection;         // Item: give, itemtext; Player: the slot's collection
    int amount = 0;                 // Item: give's amount, craftcancel's position
    // Player lines: the slot of `collection`, a drag's target.
    int slot = 0;
    std::string targetCollection;
    int targetSlot = 0;
};

// Events in time order (stable for equal times). Bad lines are logged as warnings.
std::vector<ScriptEvent> ParseScript(std::string_view text);
// Null, with an error logged, when the file cannot be read.
std::optional<std::vector<ScriptEvent>> LoadScript(const std::string& path);

} // namespace Emberwild::Driver
