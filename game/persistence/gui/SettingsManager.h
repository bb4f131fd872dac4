#pragma once
// The settings page: look sensitivity, draw distance and texture quality,
// each a slider with its value label, kept in the preference store. When it
// first runs it fixes the frame rate at 60 and seeds the defaults; the
// texture quality applies at once (the mip-map limit), the sensitivity and
// the draw distance the next time the map loads. The store is committed
// when the page closes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Slider;
class Text;
} // namespace Engine

namespace Emberwild::GUISystem {

class SettingsManager : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    Engine::Ref<Engine::Slider> sensSlider, ddSlider, tqSlider;
    Engine::Ref<Engine::Text> sensText, ddText, tqText;

    void UpdateValues();
    void SetSensValue();
    void SetDDValue();
    void SetTQValue();
    void ClosePage(); // commits

    static std::string SensitivityLabel(float sensitivity); // "2.5"
    static std::string DrawDistanceLabel(int drawDistance); // "700"
    static std::string QualityLabel(int quality);           // "50%"

protected:
    void Start() override;
};

} // namespace Emberwild::GUISystem
