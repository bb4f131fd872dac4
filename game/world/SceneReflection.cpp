#include "game/world/SceneReflection.h"

namespace Emberwild {

void SceneReflection::Start() { StartRoutine(Refresh()); }

Engine::Routine SceneReflection::Refresh() {
    while (m_ReflectionProbe) {
        m_ReflectionProbe->RenderProbe();
        co_await Engine::WaitForSeconds{0.2f};
    }
}

} // namespace Emberwild
