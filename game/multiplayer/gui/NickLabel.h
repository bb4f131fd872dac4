#pragma once
// The floating name above another player's character. The label is a
// screen widget: it sits where the character's head projects, takes the
// camera's rotation, and hides when the character is far away or outside
// the camera's view.
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Emberwild {

class NickLabel : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Transform> character;
    Engine::Ref<Engine::RectTransform> nickLabel;
    float hideDistance = 15.0f;                   // scene units from the camera
    float maxViewAngle = 90.0f;                   // degrees off the camera's forward direction
    Engine::Vector3 headOffset{0.0f, 2.2f, 0.0f}; // where the label floats above the character

    bool shown() const { return m_Shown; }
    Engine::Quaternion rotation() const { return m_Rotation; } // the label's world rotation while shown

    // One frame of the label's rules (the hook calls it).
    void Place();
    // The label's text, made on first use under the scene's "NickLabels" canvas
    // (the template cannot hold screen widgets); null without that canvas.
    Engine::Text* EnsureLabel();

protected:
    void Awake() override;
    void LateUpdate() override { Place(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(bool shown);
    bool m_Shown = false;
    Engine::Quaternion m_Rotation = Engine::Quaternion::Identity();
};

} // namespace Emberwild
