/*
 * Builds the message box and the canvas that hosts it, entirely in code. RegisterMessageService
 * hooks a callback that runs BuildMessageService, which makes the canvas, the dimming rectangle
 * and the manager, then hands the manager the box from BuildMessageTemplate. Parts of the box are
 * made with CreateTemplate, while the canvas and rectangle use the scene builders MakeCanvas and
 * MakeWidget.
 */
#include "content/ui/MessageBoxes.h"

#include "content/ui/Widgets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/MessageManager.h"
#include "game/frontend/MessageTemplate.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
const RectLayout kFill{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}};

// Calls CreateTemplate where MakeWidget calls Create, so a part is a template object like the box
// it hangs under.
GameObject* Part(const std::string& name, GameObject& parent, const RectLayout& layout) {
    GameObject* object = GameObject::CreateTemplate(name, &parent.transform());
    object->AddComponent<RectTransform>()->layout = layout;
    return object;
}

Text* Label(const std::string& name, GameObject& parent, const RectLayout& layout, float size) {
    Text* text = Part(name, parent, layout)->AddComponent<Text>();
    text->fontSize = size;
    // The caption lies over the close button, so it must not take the tap itself.
    text->raycastTarget = false;
    text->alignment = TextAnchor::MiddleCenter;
    return text;
}

// Every box's close button closes the newest box, which is the one on top.
Button* CloseButton(GameObject& box) {
    // The centre is 42 pixels above the bottom edge and the height is 48, so the button spans 18
    // to 66 pixels from the bottom.
    GameObject* object = Part("MessageClose", box, At({0.5f, 0.0f}, {0, 42}, {160, 48}));
    Image* back = object->AddComponent<Image>();
    back->color = {0.18f, 0.22f, 0.16f, 0.95f};
    Button* button = object->AddComponent<Button>();
    button->targetGraphic = back;
    button->colors.normal = back->color;
    button->colors.highlighted = {0.25f, 0.30f, 0.22f, 0.95f};
    button->colors.pressed = {0.12f, 0.15f, 0.11f, 0.95f};
    Label("MessageCloseLabel", *object, kFill, 22.0f)->text = "OK";
    return button;
}

} // namespace

GameObject* BuildMessageTemplate() {
    GameObject* box = GameObject::CreateTemplate("Message");
    box->AddComponent<RectTransform>()->layout = At(kCentre, {0, 0}, {560, 240});
    Image* back = box->AddComponent<Image>();
    back->color = {0.07f, 0.08f, 0.07f, 1.0f};
    auto* view = box->AddComponent<MessageTemplate>();
    // With its centre 62 pixels below the top, this 2-pixel line runs just under the title, which
    // covers 12 to 56.
    Image* rule = Part("MessageRule", *box, At({0.5f, 1.0f}, {0, -62}, {500, 2}))->AddComponent<Image>();
    rule->color = {1.0f, 0.70f, 0.28f, 0.9f};
    rule->raycastTarget = false;
    view->title = Label("MessageTitle", *box, At({0.5f, 1.0f}, {0, -34}, {520, 44}), 28.0f);
    view->title->color = {1.0f, 0.70f, 0.28f, 1.0f};
    view->description = Label("MessageText", *box, At(kCentre, {0, 12}, {520, 100}), 19.0f);
    view->closeButton = CloseButton(*box);
    return box;
}

GameObject* BuildMessageService() {
    GameObject* canvas = MakeCanvas("MessageManager", kMessageCanvasOrder);
    GameObject* rect = MakeWidget("MessageRect", *canvas, kFill);
    Image* dim = rect->AddComponent<Image>(); // blocks taps on the screens below while a box is open
    dim->color = {0, 0, 0, 0.45f};
    MessageManager* manager = canvas->AddComponent<MessageManager>();
    GameObject* boxTemplate = BuildMessageTemplate();
    // The template belongs to no scene, and the manager keeps using it across scene loads.
    GameObject::DontDestroyOnLoad(boxTemplate);
    manager->messageTemplate = boxTemplate;
    manager->messageRect = rect;
    // Starts hidden, or the dim image would block the screens before a box is open.
    rect->SetActive(false);
    return canvas;
}

void RegisterMessageService() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Only the address matters: it identifies this callback, and static storage keeps it valid
    // after the return.
    static const int key = 0;
    Application::beforeFirstSceneLoad().Add({&key, 1, [] {
                                                 // The callback can run for several worlds, so a
                                                 // living manager is kept and no second one made.
                                                 if (!MessageManager::singleton) BuildMessageService();
                                             }});
}

} // namespace Emberwild::Content
