#pragma once
// A shop offer: `Amount` items for `Price` coins.
namespace Emberwild {

class Purchase {
public:
    Purchase() = default;
    Purchase(int price, int amount) : m_Price(price), m_Amount(amount) {}
    int Price() const { return m_Price; }
    int Amount() const { return m_Amount; }

private:
    int m_Price = 0;
    int m_Amount = 0;
};

} // namespace Emberwild
