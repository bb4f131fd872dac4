#pragma once
// Shows the application's version in the text on its own object.
#include "engine/core/Component.h"

namespace Emberwild {

class Version : public Engine::Component {
protected:
    void Start() override;
};

} // namespace Emberwild
