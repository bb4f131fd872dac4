#pragma once
// Removes a short-lived object (felled logs, effects) after a time: a
// networked one by its owner's network destroy, a local one here.
#include "engine/core/Component.h"

namespace Emberwild {

class ObjectDestructor : public Engine::Component {
public:
    float m_TimeOut = 1.0f;        // seconds
    bool m_DetachChildren = false; // the children survive

    void DestroyNow();
    void DestroyNowNetwork();

protected:
    // The network identity is set after creation, so the choice waits for the first run.
    void Start() override;

private:
    Engine::Routine After(float seconds, bool network);
};

} // namespace Emberwild
