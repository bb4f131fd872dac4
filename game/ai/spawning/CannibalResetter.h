#pragma once
// A testing helper, local to this device: when it first runs and whenever
// the key O goes down, the cannibals under m_Container are destroyed and a
// fresh one is made at each spawn point (its position and rotation) under
// m_Container.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Emberwild::AI {

class CannibalResetter : public Engine::Component {
public:
    std::string m_Template = "Animals/Cannibal";
    std::vector<Engine::Ref<Engine::Transform>> m_SpawnPoints;
    Engine::Ref<Engine::Transform> m_Container;

    void ResetCannibals();

protected:
    void Start() override { ResetCannibals(); }
    void Update() override;
};

} // namespace Emberwild::AI
