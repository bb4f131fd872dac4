/*
 * Implements the arithmetic and display text of the numeric property records. Ratios share one
 * zero check, setters of ranges clamp, and random records draw a fresh value on each call without
 * storing it.
 */
#include "game/items/ItemPropertyRecords.h"

#include <algorithm>

#include "engine/util/Random.h"
#include "game/items/TextFormat.h"

namespace Emberwild::ItemProperty {
namespace {

float SafeRatio(float numerator, float denominator) { return denominator == 0.0f ? 0.0f : numerator / denominator; }

std::string Pair(const std::string& first, const char* separator, const std::string& second) {
    return first + separator + second;
}

} // namespace

// Converted to float first, since integer division would drop the fraction: 30 of a default 40
// gives 0.75.
float Int::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Default)); }
std::string Int::ToString() const { return std::to_string(m_Current); }

// A range authored upside down clamps to its minimum rather than tripping std::clamp.
void IntRange::SetCurrent(int value) { m_Current = std::max(m_Min, std::min(value, m_Max)); }
// Measured from zero, not from Min: a current of 10 in the range 10 to 50 gives 0.2.
float IntRange::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Max)); }
std::string IntRange::ToString() const { return Pair(std::to_string(m_Current), " / ", std::to_string(m_Max)); }

// The engine draws from reversed ranges; an item's empty range means Min.
int RandomInt::RandomValue() const { return m_Max <= m_Min ? m_Min : Engine::Random::Range(m_Min, m_Max); }
std::string RandomInt::ToString() const { return Pair(std::to_string(m_Min), " - ", std::to_string(m_Max)); }

float Float::Ratio() const { return SafeRatio(m_Current, m_Default); }
std::string Float::ToString() const { return TextFormat::FloatText(m_Current); }

// Min is applied last, so it wins in a reversed range: with Min 5 and Max 1, a value of 3 becomes
// 1, then 5. A NaN also ends as Min. The constructor does not clamp.
void FloatRange::SetCurrent(float value) { m_Current = std::max(m_Min, std::min(value, m_Max)); }
float FloatRange::Ratio() const { return SafeRatio(m_Current, m_Max); }
std::string FloatRange::ToString() const {
    return Pair(TextFormat::FloatText(m_Current), " / ", TextFormat::FloatText(m_Max));
}

float RandomFloat::RandomValue() const { return m_Max <= m_Min ? m_Min : Engine::Random::Range(m_Min, m_Max); }
std::string RandomFloat::ToString() const {
    return Pair(TextFormat::FloatText(m_Min), " - ", TextFormat::FloatText(m_Max));
}

} // namespace Emberwild::ItemProperty
