#pragma once
namespace Emberwild {

enum class FootType { Left = 0, Right = 1 };

} // namespace Emberwild
