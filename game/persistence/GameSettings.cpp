/*
 * Reads the three stored settings and forces each into its allowed range. The defaults of
 * GameSettings serve twice, as the value for a missing key and as the fallback for a float that is
 * not finite.
 */
#include "game/persistence/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Emberwild {
namespace {

template <class T> T InRange(const char* key, T value, T low, T high, T fallback) {
    // Clamping alone would not do: a NaN compares false with both limits and would pass through.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) value = fallback;
    const T fixed = std::clamp(value, low, high);
    if (fixed != value)
        Engine::Log::Warning(std::string("[Settings] - stored ") + key + " " + std::to_string(value) +
                             " is out of range; " + std::to_string(fixed) + " is used");
    return fixed;
}

} // namespace

GameSettings GameSettings::Read() {
    using Engine::PlayerPrefs;
    GameSettings s;
    s.sensitivity = InRange(kSensitivity, PlayerPrefs::GetFloat(kSensitivity, s.sensitivity), kMinSensitivity,
                            kMaxSensitivity, s.sensitivity);
    // A stored 0 becomes 2 here, which gives a far distance of 200.
    s.drawDistance = InRange(kDrawDistance, PlayerPrefs::GetInt(kDrawDistance, s.drawDistance), kMinDrawDistance,
                             kMaxDrawDistance, s.drawDistance);
    s.textureQuality = InRange(kTextureQuality, PlayerPrefs::GetInt(kTextureQuality, s.textureQuality), 0,
                               kMaxTextureQuality, s.textureQuality);
    return s;
}

} // namespace Emberwild
