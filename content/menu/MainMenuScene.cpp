/*
 * Builds the main menu as one tree of objects when its registered builder runs. The backdrop comes
 * first, then a canvas holding the menu page, the loading cover, the version label, the terms
 * window, the settings page and the feedback screens. A MenuManager on the canvas is the hub: the
 * play buttons call it, and it is handed the page, the loading cover and the terms window.
 */
#include "content/menu/FeedbackScreens.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MessageService.h"
#include "content/menu/SettingsPage.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/RenderSettings.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PrivacyPolicyAndTerms.h"
#include "game/frontend/Version.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// Returns the window hidden, for the caller to hand to the MenuManager. The terms component sits
// on the window itself, and both buttons act through it.
GameObject* BuildTermsWindow(GameObject& canvas) {
    Image* window = MakePanel("TermsWindow", canvas, At(kCentre, {0, 0}, {620, 340}), {0.08f, 0.09f, 0.08f, 1.0f});
    GameObject& w = window->gameObject();
    PrivacyPolicyAndTerms* terms = w.AddComponent<PrivacyPolicyAndTerms>();
    MakeLabel("TermsTitle", w, At({0.5f, 1.0f}, {0, -40}, {560, 40}), "Terms and privacy", 30.0f);
    MakeLabel("TermsText", w, At(kCentre, {0, 20}, {560, 120}),
              "Emberwild keeps your progress on this device. Playing online\nsends your nickname and position to the "
              "players of your room.\nPlease read the terms and the privacy policy before you play.",
              17.0f);
    Button* accept = MakeButton("AcceptTerms", w, At({0.5f, 0.0f}, {-110, 50}, {180, 52}), "Accept");
    // Capturing `w` by reference binds to the window object, not to the local name, so the handler
    // still works after this function has returned. Acceptance is passed on before the window
    // hides.
    accept->onClick.AddListener(terms, [terms, &w]() {
        terms->AcceptTerms();
        w.SetActive(false);
    });
    Button* decline =
        MakeButton("DeclineTerms", w, At({0.5f, 0.0f}, {110, 50}, {180, 52}), "Exit", {0.35f, 0.12f, 0.10f, 0.92f});
    decline->onClick.AddListener(terms, &PrivacyPolicyAndTerms::Exit);
    w.SetActive(false); // shown by the menu until accepted
    return &w;
}

void BuildMainMenu() {
    BuildMenuBackdrop("MenuCamera", {0.10f, 0.13f, 0.10f, 1.0f});

    GameObject* canvas = MakeCanvas("MainMenu");
    MenuManager* menu = canvas->AddComponent<MenuManager>();
    GameObject* page = MakeWidget("MenuPage", *canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    MakeLabel("Title", *page, At({0.5f, 1.0f}, {0, -140}, {800, 90}), "<color=#FFB347>EMBERWILD</color>", 72.0f);
    MakeLabel("Subtitle", *page, At({0.5f, 1.0f}, {0, -210}, {800, 40}), "Survive the forest", 24.0f);
    Button* alone = MakeButton("PlayAlone", *page, At(kCentre, {0, -10}, {300, 64}), "Play alone");
    alone->onClick.AddListener(menu, &MenuManager::Play);
    Button* online = MakeButton("PlayOnline", *page, At(kCentre, {0, -90}, {300, 64}), "Play online");
    online->onClick.AddListener(menu, &MenuManager::PlayOnline);
    Image* loading = MakePanel("Loading", *canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                               {0, 0, 0, 0.75f});
    MakeLabel("LoadingText", loading->gameObject(), At(kCentre, {0, 0}, {400, 60}), "Loading...", 32.0f);
    loading->gameObject().SetActive(false);

    Text* version = MakeLabel("Version", *canvas, At({1, 0}, {-90, 24}, {160, 30}), "", 16.0f);
    version->gameObject().AddComponent<Version>();
    menu->menuUI = page;
    // Both fields hold the same object, so showing or hiding through either one affects the single
    // page.
    menu->serversUI = page;
    menu->loadingUI = &loading->gameObject();
    // These windows join the canvas after the page, so as later siblings they are drawn over it.
    menu->termsPrivacyWindow = BuildTermsWindow(*canvas);
    BuildSettingsPage(*canvas, *page);
    BuildFeedbackScreens(*canvas, *page);
}

} // namespace

// Passes the builder's address without calling it here.
void RegisterMainMenuScene(int buildIndex) { SceneManager::RegisterScene(buildIndex, &BuildMainMenu); }

} // namespace Emberwild::Content
