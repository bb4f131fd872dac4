#pragma once
// A placed sleeping bag: its placer's respawn point, and by night the place
// to sleep through to the morning. Only the placer's own client registers it.
#include "base/math/Vector3.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class SleepingBag : public InteractableObject {
public:
    Engine::Vector3 m_SpawnPosOffset{0.0f, 0.3f, 0.0f}; // local

    // A world position slightly above the bag.
    Engine::Vector3 SpawnPosOffset() const;
    bool Registered() const { return m_Registered; }
    // The placer's user id from the instantiation data ("" when none came).
    const std::string& OwnerId() const { return m_OwnerId; }

    void OnInteract(PlayerEventHandler& player) override;
    // The data's first string is the placer's user id: a bag registers on the
    // client of that user, and on every bag of an offline game.
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    std::string InteractionPrompt() const override;
    bool HidesCrosshair() const override { return true; }

protected:
    void OnDestroy() override;

private:
    std::string m_OwnerId;
    bool m_Registered = false;
};

} // namespace Emberwild
