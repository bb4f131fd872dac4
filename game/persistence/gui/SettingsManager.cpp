/*
 * Carries each setting between its slider, its label and PlayerPrefs. Start seeds missing
 * preferences before UpdateValues reads them back through GameSettings, and then attaches the
 * slider listeners, so later slider moves reach the setters. A setter turns the slider position
 * into the stored unit, refreshes the label and writes the preference; ClosePage then saves them
 * together.
 */
#include "game/persistence/gui/SettingsManager.h"

#include <cmath>
#include <cstdio>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/view/QualitySettings.h"
#include "game/persistence/GameSettings.h"

using namespace Engine;

namespace Emberwild::GUISystem {
namespace {

void SetLabel(const Ref<Text>& text, const std::string& label) {
    if (text) text->text = label;
}

// Rounds down to a whole step, so 3.9 becomes 3; a missing slider counts as 0.
int Whole(const Ref<Slider>& slider) { return slider ? static_cast<int>(std::floor(slider->value())) : 0; }

} // namespace

std::string SettingsManager::SensitivityLabel(float sensitivity) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(sensitivity));
    return text;
}

// The stored number counts hundreds: the default of 18 is shown as 1800.
std::string SettingsManager::DrawDistanceLabel(int drawDistance) { return std::to_string(drawDistance * 100); }
std::string SettingsManager::QualityLabel(int quality) { return std::to_string(quality * 25) + "%"; }

void SettingsManager::Start() {
    QualitySettings::SetTargetFrameRate(kTargetFrameRate);
    // This one key stands for both defaults: when it is missing, the draw distance is set to 18 as
    // well, even if one was stored.
    if (!PlayerPrefs::HasKey(GameSettings::kTextureQuality)) {
        PlayerPrefs::SetInt(GameSettings::kDrawDistance, 18);
        PlayerPrefs::SetInt(GameSettings::kTextureQuality, 4);
    }
    if (!PlayerPrefs::HasKey(GameSettings::kSensitivity)) PlayerPrefs::SetFloat(GameSettings::kSensitivity, 1.0f);
    UpdateValues();
    if (sensSlider) sensSlider->onValueChanged.AddListener(this, [this](float) { SetSensValue(); });
    if (ddSlider) ddSlider->onValueChanged.AddListener(this + 1, [this](float) { SetDDValue(); });
    if (tqSlider) tqSlider->onValueChanged.AddListener(this + 2, [this](float) { SetTQValue(); });
}

// The sliders take the stored values without telling their listeners: reading is no change.
void SettingsManager::UpdateValues() {
    const GameSettings s = GameSettings::Read();
    SetLabel(sensText, SensitivityLabel(s.sensitivity));
    SetLabel(ddText, DrawDistanceLabel(s.drawDistance));
    SetLabel(tqText, QualityLabel(s.textureQuality));
    // The sensitivity slider works in tenths: a stored 2.5 puts it at 25, and SetSensValue divides
    // by 10 on the way back.
    if (sensSlider) sensSlider->SetValueWithoutNotify(s.sensitivity * 10.0f);
    if (ddSlider) ddSlider->SetValueWithoutNotify(static_cast<float>(s.drawDistance));
    if (tqSlider) tqSlider->SetValueWithoutNotify(static_cast<float>(s.textureQuality));
    QualitySettings::SetGlobalTextureMipmapLimit(s.TextureLimit());
}

void SettingsManager::SetSensValue() {
    if (!sensSlider) return;
    const float value = sensSlider->value() / 10.0f;
    SetLabel(sensText, SensitivityLabel(value));
    PlayerPrefs::SetFloat(GameSettings::kSensitivity, value);
}

void SettingsManager::SetDDValue() {
    const int value = Whole(ddSlider);
    SetLabel(ddText, DrawDistanceLabel(value));
    PlayerPrefs::SetInt(GameSettings::kDrawDistance, value);
}

void SettingsManager::SetTQValue() {
    const int value = Whole(tqSlider);
    SetLabel(tqText, QualityLabel(value));
    PlayerPrefs::SetInt(GameSettings::kTextureQuality, value);
    // The limit runs against the quality: the top quality gives 0, and each step below it adds
    // one.
    QualitySettings::SetGlobalTextureMipmapLimit(GameSettings::kMaxTextureQuality - value);
}

void SettingsManager::ClosePage() { PlayerPrefs::Save(); }

} // namespace Emberwild::GUISystem
