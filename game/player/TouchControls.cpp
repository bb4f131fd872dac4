/*
 * Shows or hides the touch controls by a setting of on, off or automatic. Start reads the setting,
 * then each Update works out the wanted state and hands it to Apply, which touches the object only
 * on a change.
 */
#include "game/player/TouchControls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace Engine;

namespace Emberwild {

TouchControls::Mode TouchControls::ParseMode(std::string_view text) {
    std::string lower(text);
    // The unsigned char matters, as tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "on") return Mode::On;
    if (lower == "off") return Mode::Off;
    if (lower != "auto" && !lower.empty())
        Log::Warning("[TouchControls] - Unknown touch controls setting '" + std::string(text) +
                     "'; expected on, off or auto, using auto");
    return Mode::Automatic;
}

TouchControls::Mode TouchControls::SettingMode() {
    // The environment wins over the saved setting even when set but empty, which ParseMode reads
    // as automatic without a warning.
    if (const char* forced = std::getenv(kEnvironment)) return ParseMode(forced);
    return ParseMode(PlayerPrefs::GetString(kSettingKey, "auto"));
}

void TouchControls::Start() {
    m_Mode = SettingMode();
    // Starting from the object's real state lets the first Apply act when the wanted one differs.
    m_Shown = !controls || controls->activeSelf();
    Update();
}

void TouchControls::Update() {
    const Input* input = InputSystem::Current();
    // The flag stays set when the fingers lift, so automatic controls do not vanish between
    // touches.
    if (input && input->touchCount() > 0) m_TouchSeen = true;
    switch (m_Mode) {
    case Mode::On: Apply(true); break;
    case Mode::Off: Apply(false); break;
    case Mode::Automatic: Apply(m_TouchSeen || (input && input->touchSupported())); break;
    }
}

void TouchControls::Apply(bool shown) {
    if (shown == m_Shown) return;
    m_Shown = shown;
    if (controls) controls->SetActive(shown);
}

} // namespace Emberwild
