#pragma once
// Goes from point to point: tagged scene objects, or m_PointAmount random
// points around the creature snapped onto the navigation mesh (a point with
// no mesh within m_PointMaxRadius is dropped, since it could never be reached).
#include <string>
#include <vector>

#include "base/math/Vector3.h"
#include "game/ai/actions/PointOrder.h"
#include "game/ai/planner/Action.h"

namespace Emberwild::AI::Actions {

class PointBased : public Action {
public:
    bool m_IsUrgent = false; // run instead of walk
    PointOrder m_PointSequence = PointOrder::Random;
    bool m_UsePredefinedPoints = false;
    std::string m_PointTag;
    int m_PointAmount = 4;
    int m_PointMaxRadius = 15; // metres

    void OnStart(WorldState& brain) override;
    bool CanActivate(WorldState& brain) override;
    void Activate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    bool IsDone(WorldState& brain) override;
    void OnDeactivation(WorldState& brain) override;

    const std::vector<Engine::Vector3>& PointPositions() const { return m_PointPositions; }
    int CurrentIndex() const { return m_CurrentIndex; }

protected:
    void ChooseNextPoint();
    void MoveToCurrent(WorldState& brain);
    Engine::Vector3 CurrentPoint() const { return m_PointPositions[static_cast<std::size_t>(m_CurrentIndex)]; }

    int m_CurrentIndex = 0;
    std::vector<Engine::Vector3> m_PointPositions;

private:
    void FindRandomPoints(Engine::Vector3 around);
};

} // namespace Emberwild::AI::Actions
