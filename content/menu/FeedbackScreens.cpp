/*
 * Builds two windows on the menu's canvas, a feedback form and a moderation list, each with a
 * button on the menu page that opens it. The widgets are created first and handed to
 * FeedbackManager or ModerationManager, whose methods serve as the click handlers. Both windows
 * are hidden at the end of their builder, while their opening buttons stay outside them and remain
 * usable.
 */
#include "content/menu/FeedbackScreens.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/online/FeedbackManager.h"
#include "game/online/ModerationManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kWindow{0.08f, 0.09f, 0.08f, 1.0f};
constexpr Color kRow{0.13f, 0.14f, 0.13f, 0.95f};
constexpr Color kRed{0.35f, 0.12f, 0.10f, 0.92f};
// Shared by the row template and the list, which is made 20 wider than a row.
constexpr float kRowWidth = 820, kRowHeight = 96;

void BuildFeedbackForm(GameObject& canvas, GameObject& menuPage) {
    Image* window = MakePanel("FeedbackPanel", canvas, At(kCentre, {0, 0}, {640, 420}), kWindow);
    GameObject& w = window->gameObject();
    // This manager sits on the very window it shows and hides, so it is inactive along with it.
    // Its Open is still reached through the listener on the menu page's button.
    auto* form = w.AddComponent<FeedbackManager>();
    form->panel = &w;
    MakeLabel("FeedbackTitle", w, At({0.5f, 1.0f}, {0, -40}, {560, 44}), "Send feedback", 30.0f);
    // The caption is placed here, but its dropdown is created further down, at the same height of
    // 84.
    MakeLabel("FeedbackCategoryCaption", w, TopLeft({40, 84}, {140, 48}), "Category", 20.0f, false)->alignment =
        TextAnchor::MiddleLeft;
    form->messageInput = MakeInputField("FeedbackMessage", w, TopLeft({40, 150}, {560, 56}), "What should we know?",
                                        ContentType::Standard);
    // Caps a message at 1000 characters while it is being typed.
    form->messageInput->characterLimit = 1000;
    form->statusText = MakeLabel("FeedbackStatus", w, TopLeft({40, 220}, {560, 40}), "", 20.0f);
    form->sendButton = MakeButton("FeedbackSend", w, At({0.5f, 0.0f}, {-120, 60}, {200, 56}), "Send");
    form->sendButton->onClick.AddListener(form, &FeedbackManager::Send);
    MakeButton("FeedbackClose", w, At({0.5f, 0.0f}, {120, 60}, {200, 56}), "Close", kRed)
        ->onClick.AddListener(form, &FeedbackManager::Close);
    // Last, so its open list covers the widgets below it.
    form->categoryDropdown =
        MakeDropdown("FeedbackCategory", w, TopLeft({190, 84}, {240, 48}), {"general", "bug", "idea"});
    MakeButton("Feedback", menuPage, At({0, 0}, {120, 40}, {200, 52}), "Feedback")
        ->onClick.AddListener(form, &FeedbackManager::Open);
    w.SetActive(false);
}

// Lays out one row of 820 by 96: text in the left 572, badge and buttons from 584 on. Resolve ends
// at 694 and Delete starts at 702, so widening either means moving the other.
FeedbackRow* RowTemplate(GameObject& rows) {
    Image* back = MakePanel("FeedbackRow", rows, TopLeft({0, 0}, {kRowWidth, kRowHeight}), kRow);
    GameObject& r = back->gameObject();
    auto* row = r.AddComponent<FeedbackRow>();
    row->info = MakeLabel("FeedbackInfo", r, TopLeft({12, 6}, {560, 60}), "", 17.0f, false);
    row->meta = MakeLabel("FeedbackMeta", r, TopLeft({12, 66}, {560, 24}), "", 14.0f, false);
    row->meta->color = {0.65f, 0.7f, 0.65f, 1.0f};
    // The badge is kept as an object rather than a label, so it can be shown or hidden as a whole.
    row->resolvedBadge =
        &MakeLabel("ResolvedBadge", r, TopLeft({584, 8}, {100, 30}), "<color=#85BB65>RESOLVED</color>", 15.0f)
             ->gameObject();
    // Unlike the window buttons, these two get no listener here; the row only keeps pointers to
    // them.
    row->resolveButton = MakeButton("Resolve", r, TopLeft({584, 44}, {110, 44}), "Resolve");
    row->deleteButton = MakeButton("Delete", r, TopLeft({702, 44}, {106, 44}), "Delete", kRed);
    return row;
}

void BuildModerationPanel(GameObject& canvas, GameObject& menuPage) {
    Image* window = MakePanel("ModerationPanel", canvas, At(kCentre, {0, 20}, {880, 580}), kWindow);
    GameObject& w = window->gameObject();
    MakeLabel("ModerationTitle", w, At({0.5f, 1.0f}, {0, -36}, {600, 44}), "Feedback", 30.0f);
    ScrollRect* list = MakeScrollList("ModerationList", w, TopLeft({20, 70}, {kRowWidth + 20, 420}), 6);
    GameObject* rows = &list->content->gameObject();

    // Placed on the canvas, not on the panel, so the manager stays active while the panel is
    // hidden.
    auto* moderation = canvas.AddComponent<ModerationManager>();
    moderation->panel = &w;
    moderation->content = rows;
    // The template is created inside the same content object that the manager receives for its
    // rows.
    moderation->rowTemplate = RowTemplate(*rows);
    moderation->statusText = MakeLabel("ModerationStatus", w, TopLeft({24, 494}, {500, 30}), "", 20.0f, false);
    MakeButton("ModerationRefresh", w, At({0.5f, 0.0f}, {-120, 34}, {200, 48}), "Refresh")
        ->onClick.AddListener(moderation, &ModerationManager::Refresh);
    MakeButton("ModerationClose", w, At({0.5f, 0.0f}, {120, 34}, {200, 48}), "Close", kRed)
        ->onClick.AddListener(moderation, &ModerationManager::Close);
    Button* open = MakeButton("Moderation", menuPage, At({0, 0}, {330, 40}, {200, 52}), "Moderation");
    open->onClick.AddListener(moderation, &ModerationManager::Open);
    // The manager also holds its own opening button, as an object it can switch on or off.
    moderation->moderationButton = &open->gameObject();
    w.SetActive(false);
}

} // namespace

void BuildFeedbackScreens(GameObject& canvas, GameObject& menuPage) {
    // Both opening buttons share the menu page's lower left corner. Centred at 120 and 330 and 200
    // wide, they leave a gap of 10.
    BuildFeedbackForm(canvas, menuPage);
    BuildModerationPanel(canvas, menuPage);
}

} // namespace Emberwild::Content
