/*
 * Builds a canvas with a full-size dark panel and a centred label, then attaches the
 * LoadingOverlay component to the canvas itself and returns that canvas, so the caller holds the
 * object that carries both the picture and its behaviour.
 */
#include "content/screens/LoadingOverlayScreen.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/frontend/LoadingOverlay.h"

namespace Emberwild::Content {

Engine::GameObject* LoadingOverlayScreen::Build() {
    Engine::GameObject* canvas = MakeCanvas("Loading Overlay", kSortingOrder);
    // Opaque: nothing of the unready world may show through.
    MakePanel("Loading", *canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
              {0.03f, 0.035f, 0.03f, 1.0f});
    MakeLabel("LoadingText", *canvas, At({0.5f, 0.5f}, {0, 0}, {400, 60}), "Loading...", 32.0f);
    canvas->AddComponent<LoadingOverlay>();
    return canvas;
}

} // namespace Emberwild::Content
