#pragma once

namespace Emberwild {

// Why health changed; the numbers are part of saves and network data.
enum class DamageType { Generic = 0, Hunger = 1, Thirst = 2 };

} // namespace Emberwild
