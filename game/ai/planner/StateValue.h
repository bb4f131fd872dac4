#pragma once
// A world-state value: a bool, int, float or string, boxed together with the
// id of its text form. Two values match when their texts are equal, so the
// bool true matches the string "True" and the int 1 matches the float 1.0.
// Text forms: "True"/"False"; integers in decimal; floats in their shortest
// round-trip form ("1", "0.5", "1e+10"); strings as they are.
#include <string>
#include <string_view>
#include <variant>

#include "game/ai/planner/StateText.h"

namespace Emberwild::AI {

class StateValue {
public:
    using Boxed = std::variant<bool, int, float, std::string>;

    StateValue(bool value);
    StateValue(int value);
    StateValue(float value);
    StateValue(double value); // stored as a float, so a literal 0.5 works
    StateValue(std::string value);
    StateValue(std::string_view value);
    StateValue(const char* value); // a text, never the bool a pointer converts to

    const Boxed& Value() const { return m_Value; }
    StateTextId TextId() const { return m_Text; }
    const std::string& Text() const { return StateText::Text(m_Text); }

    bool Matches(const StateValue& other) const { return m_Text == other.m_Text; }

private:
    Boxed m_Value;
    StateTextId m_Text;
};

} // namespace Emberwild::AI
