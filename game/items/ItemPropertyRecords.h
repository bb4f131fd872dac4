#pragma once
// The plain numeric records an item property can hold. They are copied by
// value; a ratio over a zero maximum reads as 0 rather than dividing by it.
#include <string>

namespace Emberwild::ItemProperty {

class Int {
public:
    Int() = default;
    Int(int current, int defaultValue) : m_Current(current), m_Default(defaultValue) {}
    int Current() const { return m_Current; }
    void SetCurrent(int value) { m_Current = value; }
    int Default() const { return m_Default; }
    float Ratio() const;
    std::string ToString() const;
    bool operator==(const Int&) const = default;

private:
    int m_Current = 0;
    int m_Default = 0;
};

class IntRange {
public:
    IntRange() = default;
    IntRange(int current, int min, int max) : m_Current(current), m_Min(min), m_Max(max) {}
    int Current() const { return m_Current; }
    void SetCurrent(int value); // clamps to Min..Max
    int Min() const { return m_Min; }
    int Max() const { return m_Max; }
    float Ratio() const;
    std::string ToString() const; // "{current} / {max}"
    bool operator==(const IntRange&) const = default;

private:
    int m_Current = 0;
    int m_Min = 0;
    int m_Max = 0;
};

class RandomInt {
public:
    RandomInt() = default;
    RandomInt(int min, int max) : m_Min(min), m_Max(max) {}
    int Min() const { return m_Min; }
    int Max() const { return m_Max; }
    // Min inclusive, Max exclusive; Min when the range is empty.
    int RandomValue() const;
    std::string ToString() const; // "{min} - {max}"
    bool operator==(const RandomInt&) const = default;

private:
    int m_Min = 0;
    int m_Max = 0;
};

class Float {
public:
    Float() = default;
    Float(float current, float defaultValue) : m_Current(current), m_Default(defaultValue) {}
    float Current() const { return m_Current; }
    void SetCurrent(float value) { m_Current = value; }
    float Default() const { return m_Default; }
    float Ratio() const;
    std::string ToString() const;
    bool operator==(const Float&) const = default;

private:
    float m_Current = 0;
    float m_Default = 0;
};

class FloatRange {
public:
    FloatRange() = default;
    FloatRange(float current, float min, float max) : m_Current(current), m_Min(min), m_Max(max) {}
    float Current() const { return m_Current; }
    void SetCurrent(float value); // clamps to Min..Max
    float Min() const { return m_Min; }
    float Max() const { return m_Max; }
    float Ratio() const;
    std::string ToString() const; // "{current} / {max}"
    bool operator==(const FloatRange&) const = default;

private:
    float m_Current = 0;
    float m_Min = 0;
    float m_Max = 0;
};

class RandomFloat {
public:
    RandomFloat() = default;
    RandomFloat(float min, float max) : m_Min(min), m_Max(max) {}
    float Min() const { return m_Min; }
    float Max() const { return m_Max; }
    // Both bounds inclusive; Min when the range is empty.
    float RandomValue() const;
    std::string ToString() const; // "{min} - {max}"
    bool operator==(const RandomFloat&) const = default;

private:
    float m_Min = 0;
    float m_Max = 0;
};

} // namespace Emberwild::ItemProperty
