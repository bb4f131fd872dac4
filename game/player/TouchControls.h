#pragma once
// Shows the on-screen joystick and buttons where they are needed: on a
// device with a touch screen, or from the first touch on (a desktop with a
// touch screen that reports none, a phone in a desktop window); on a desktop
// played with mouse and keyboard they stay hidden and leave the view free.
//
// The setting "touch_controls" in the preference store ("on", "off", else
// automatic), or the environment variable EMBERWILD_TOUCH_CONTROLS for one
// run, forces them on or off. It is read when the component first runs.
//
// It switches `controls` only; screens that hide the controls while they are
// open (inventory, crafting) switch an object inside it, so the two never
// undo each other.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Emberwild {

class TouchControls : public Engine::Component {
public:
    enum class Mode { Automatic, On, Off };
    static constexpr const char* kSettingKey = "touch_controls";
    static constexpr const char* kEnvironment = "EMBERWILD_TOUCH_CONTROLS";

    Engine::Ref<Engine::GameObject> controls;

    // "on", "off" (any case); anything else is automatic.
    static Mode ParseMode(std::string_view text);
    // The environment's value when set, else the preference's.
    static Mode SettingMode();
    Mode mode() const { return m_Mode; }
    bool shown() const { return m_Shown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(bool shown);

    Mode m_Mode = Mode::Automatic;
    bool m_TouchSeen = false;
    bool m_Shown = true;
};

} // namespace Emberwild
