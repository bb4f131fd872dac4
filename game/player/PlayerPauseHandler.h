#pragma once
// Behind the open inventory the world goes soft and dim: the world camera's
// blur and colour correction and a dimming background are on exactly while
// the inventory screen is open.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/CameraEffects.h"

namespace Emberwild {

class PlayerPauseHandler : public Engine::Component {
public:
    Engine::Ref<Engine::DepthOfField> m_DOF;
    Engine::Ref<Engine::ColorCorrectionCurves> m_ColorCorrectionCurves;
    Engine::Ref<Engine::GameObject> m_Background;

    // The blur and the background (not the colour correction).
    void SetActive(bool active);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void On_InventoryStateChanged();
    bool m_Listening = false;
};

} // namespace Emberwild
