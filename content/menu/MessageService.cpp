/*
 * Sets up the message-box service once, and a camera and event system on each backdrop call. The
 * service canvas carries the MessageManager, a dimming panel that fills the screen and an inactive
 * box template. The backdrop resets the render settings, makes sure the service exists and then
 * creates its own objects.
 */
#include "content/menu/MessageService.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/RenderSettings.h"
#include "game/core/MessageManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr int kOverEverything = 100; // canvas sorting order

// One box, centred; boxes opened later are drawn over earlier ones. The
// template is an inactive object of the service, so it lives as long as it.
GameObject* BuildBoxTemplate(GameObject& canvas) {
    GameObject* box =
        &MakePanel("MessageBox", canvas, At({0.5f, 0.5f}, {0, 0}, {560, 260}), {0.10f, 0.11f, 0.10f, 0.98f})
             ->gameObject();
    // The component keeps pointers to the box's own children, and both texts start empty.
    MessageTemplate* message = box->AddComponent<MessageTemplate>();
    message->title = MakeLabel("MessageTitle", *box, At({0.5f, 1.0f}, {0, -36}, {520, 40}), "", 28.0f);
    message->description = MakeLabel("MessageText", *box, At({0.5f, 0.5f}, {0, 10}, {520, 110}), "", 20.0f);
    message->closeButton = MakeButton("MessageClose", *box, At({0.5f, 0.0f}, {0, 44}, {180, 52}), "OK");
    box->SetActive(false);
    return box;
}

} // namespace

void EnsureMessageService() {
    // The manager's singleton doubles as the "already built" mark. Without this return, each menu
    // visit would add another canvas and another manager.
    if (MessageManager::singleton()) return;
    GameObject* canvas = MakeCanvas("MessageService", kOverEverything);
    Image* rect = MakePanel("MessageRect", *canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                            {0, 0, 0, 0.55f});
    rect->gameObject().SetActive(false);
    MessageManager* service = canvas->AddComponent<MessageManager>();
    service->messageRect = &rect->gameObject();
    service->boxTemplate = BuildBoxTemplate(*canvas);
    // Points right and down, since y grows upwards in these layouts.
    service->stackOffset = {28, -28};
}

void BuildMenuBackdrop(const std::string& cameraName, Color background) {
    RenderSettings::Reset();
    EnsureMessageService();
    // Made anew on each call, unlike the service above, which stays from scene to scene.
    Camera* camera = GameObject::Create(cameraName)->AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = background;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

} // namespace Emberwild::Content
