#pragma once
// One ingredient row of the recipe inspector: per-unit amount, name, total
// for the desired amount and what the inventory holds, the last coloured by
// whether it is enough.
#include <string>

#include "base/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Emberwild::GUISystem {

class RequiredItemRow : public Engine::Component {
public:
    // Settings.
    Engine::Color m_HaveEnoughColor{0.55f, 0.9f, 0.45f, 1.0f};
    Engine::Color m_DontHaveEnoughColor{0.95f, 0.25f, 0.2f, 1.0f};
    Engine::Ref<Engine::Text> m_Amount, m_Type, m_Total, m_Have;

    // An empty `type` empties the row.
    void Set(int amount, const std::string& type, int total, int have);

    // What the row shows, for the driver's state.
    const std::string& Type() const { return m_ShownType; }
    int Amount() const { return m_ShownAmount; }
    int Total() const { return m_ShownTotal; }
    int Have() const { return m_ShownHave; }
    bool Enough() const { return m_ShownHave >= m_ShownTotal; }

private:
    std::string m_ShownType;
    int m_ShownAmount = 0, m_ShownTotal = 0, m_ShownHave = 0;
};

} // namespace Emberwild::GUISystem
