/*
 * Builds each value with its text id, so that matching later is one integer comparison.
 */
#include "game/ai/planner/StateValue.h"

#include <array>
#include <charconv>

namespace Emberwild::AI {

namespace {

// The int 1 and the float 1.0 both print as "1" and so share an id.
template <class Number> StateTextId InternNumber(Number value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return StateText::Intern(std::string_view(buffer.data(), result.ptr));
}

} // namespace

StateValue::StateValue(bool value) : m_Value(value), m_Text(StateText::Intern(value ? "True" : "False")) {}
StateValue::StateValue(int value) : m_Value(value), m_Text(InternNumber(value)) {}
StateValue::StateValue(float value) : m_Value(value), m_Text(InternNumber(value)) {}
StateValue::StateValue(double value) : StateValue(static_cast<float>(value)) {}
// m_Value is declared before m_Text and so initialised first; moving the string in the body lets
// Intern read it before it is emptied.
StateValue::StateValue(std::string value) : m_Text(StateText::Intern(value)) { m_Value = std::move(value); }
StateValue::StateValue(std::string_view value) : StateValue(std::string(value)) {}
StateValue::StateValue(const char* value) : StateValue(std::string(value)) {}

} // namespace Emberwild::AI
