#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/ReflectionProbe.h"

namespace Emberwild {

// Refreshes the scene's reflections five times a second, so shiny things
// follow the sky through the day.
class SceneReflection : public Engine::Component {
public:
    Engine::Ref<Engine::ReflectionProbe> m_ReflectionProbe;

protected:
    void Start() override;

private:
    Engine::Routine Refresh();
};

} // namespace Emberwild
