#include "game/items/ItemPropertyRecords.h"

#include <algorithm>
#include <cstdint>

#include "game/items/TextFormat.h"

namespace Emberwild::ItemProperty {
namespace {

float SafeRatio(float numerator, float denominator) { return denominator == 0.0f ? 0.0f : numerator / denominator; }

std::string Pair(const std::string& first, const char* separator, const std::string& second) {
    return first + separator + second;
}

} // namespace

float Int::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Default)); }
std::string Int::ToString() const { return std::to_string(m_Current); }

// A range authored upside down clamps to its minimum rather than tripping std::clamp.
void IntRange::SetCurrent(int value) { m_Current = std::max(m_Min, std::min(value, m_Max)); }
float IntRange::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Max)); }
std::string IntRange::ToString() const { return Pair(std::to_string(m_Current), " / ", std::to_string(m_Max)); }

int RandomInt::RandomValue(std::mt19937& random) const {
    if (m_Max <= m_Min) return m_Min;
    std::uniform_int_distribution<std::int64_t> draw(m_Min, static_cast<std::int64_t>(m_Max) - 1);
    return static_cast<int>(draw(random));
}
std::string RandomInt::ToString() const { return Pair(std::to_string(m_Min), " - ", std::to_string(m_Max)); }

float Float::Ratio() const { return SafeRatio(m_Current, m_Default); }
std::string Float::ToString() const { return TextFormat::FloatText(m_Current); }

void FloatRange::SetCurrent(float value) { m_Current = std::max(m_Min, std::min(value, m_Max)); }
float FloatRange::Ratio() const { return SafeRatio(m_Current, m_Max); }
std::string FloatRange::ToString() const {
    return Pair(TextFormat::FloatText(m_Current), " / ", TextFormat::FloatText(m_Max));
}

float RandomFloat::RandomValue(std::mt19937& random) const {
    // An integer grid that includes both ends, so Max itself can come up.
    std::uniform_int_distribution<std::uint32_t> draw(0, kSteps);
    return ValueAtStep(draw(random));
}
float RandomFloat::ValueAtStep(std::uint32_t step) const {
    if (m_Max <= m_Min) return m_Min;
    if (step >= kSteps) return m_Max;
    float t = static_cast<float>(step) / static_cast<float>(kSteps);
    return std::min(m_Max, m_Min + (m_Max - m_Min) * t);
}
std::string RandomFloat::ToString() const {
    return Pair(TextFormat::FloatText(m_Min), " - ", TextFormat::FloatText(m_Max));
}

} // namespace Emberwild::ItemProperty
