#pragma once
// The coin balance on screen: it follows every balance the account reports,
// counts to a new value (one unit a frame for the last nine, along `curve`
// before that) and flashes red when a purchase finds too few coins.
#include "base/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/util/AnimationCurve.h"

namespace Engine {
class Text;
}

namespace Emberwild {

class MoneyManager : public Engine::Component {
public:
    static constexpr float kCountSeconds = 3.0f; // the curve's span
    static constexpr float kFlashSeconds = 0.5f;

    Engine::Ref<Engine::Text> UIMoney; // may be absent
    int money = 0;                     // the balance as known on this device
    int oldMoney = 0;                  // the value shown while counting
    bool animated = false;
    Engine::Color mainColor = Engine::Color::White();
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    void SetBalanceFromServer(int balance);
    void UpdateMoney();
    // False, with the red flash, when fewer than `m` coins are known.
    bool CheckMoney(int m);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(int value);
    float m_CountTime = 0.0f;
    float m_Flash = 1.0f; // 0 = pure red, 1 = back to mainColor
    bool m_Subscribed = false;
};

} // namespace Emberwild
