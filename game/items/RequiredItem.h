#pragma once
// One ingredient of a recipe, named by the item's name.
#include <string>

namespace Emberwild {

class RequiredItem {
public:
    RequiredItem() = default;
    RequiredItem(std::string name, int amount) : m_Name(std::move(name)), m_Amount(amount) {}
    const std::string& Name() const { return m_Name; }
    int Amount() const { return m_Amount; }

private:
    std::string m_Name;
    int m_Amount = 0;
};

} // namespace Emberwild
