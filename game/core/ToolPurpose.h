#pragma once
// What a tool is good for; a gatherable object names the one purpose that
// can damage it.
namespace Emberwild {

enum class ToolPurpose { CutWood = 0, BreakRocks = 1 };

} // namespace Emberwild
