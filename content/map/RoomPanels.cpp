/*
 * Builds two canvases, one for name labels and one for the players list and chat. PlayersList and
 * ChatManager are components of the panels canvas, not of the widgets they manage, so hiding a
 * panel or the chat bar leaves them active. Each gets an inactive template for its rows or lines.
 * BuildRoomPanels links the list to the chat once both exist.
 */
#include "content/map/RoomPanels.h"

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/PlayerEntry.h"
#include "game/multiplayer/gui/PlayersList.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr int kPanelsOrder = 5;  // over the game screen, under the inventory
constexpr int kLabelsOrder = -1; // under the game screen
constexpr Color kPanel{0.05f, 0.06f, 0.05f, 0.55f};

// Stacks children vertically and stretches them to the object's width inside a padding of 6. Child
// height is not controlled, so rows and lines keep the height from their own layout.
LayoutGroup* Column(GameObject& object, float spacing) {
    LayoutGroup* group = object.AddComponent<LayoutGroup>();
    group->settings = {
        .vertical = true, .padding = {6, 6, 6, 6}, .spacing = spacing, .controlChildWidth = true, .expandWidth = true};
    return group;
}

// The row is parented to the holder rather than to the list root, so the template takes no place
// in the column.
GameObject* BuildPlayerRow(GameObject& holder) {
    Image* back = MakePanel("PlayerEntry", holder, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 34}},
                            {0.12f, 0.14f, 0.12f, 0.85f});
    GameObject& row = back->gameObject();
    PlayerEntry* entry = row.AddComponent<PlayerEntry>();
    // The label is 100 narrower than the row and is then moved 40 to the left, which frees the
    // right end for the kick button, 70 wide.
    entry->nick = MakeLabel("PlayerNick", row, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, 0}}, "",
                            18.0f, false);
    entry->nick->alignment = TextAnchor::MiddleLeft;
    entry->nick->rectTransform()->SetAnchoredPosition({-40, 0});
    Button* kick = MakeButton("Kick", row, At({1, 0.5f}, {-40, 0}, {70, 28}), "Kick", {0.45f, 0.12f, 0.10f, 0.92f});
    entry->kick = &kick->gameObject();
    // Deactivated last, when the nick label and kick button are already linked to the entry.
    row.SetActive(false);
    return &row;
}

PlayersList* BuildPlayersPanel(GameObject& canvas) {
    Image* panel = MakePanel("PlayersPanel", canvas, At({1, 1}, {-150, -125}, {280, 230}), kPanel);
    MakeLabel("PlayersTitle", panel->gameObject(), At({0.5f, 1}, {0, -16}, {260, 28}), "Players", 20.0f);
    // With the pivot on the top edge, the root starts 32 below the panel's top and is 32 shorter,
    // so it still ends at the panel's bottom: 230 - 32 = 198 high, clear of the title.
    GameObject* root = MakeWidget("PlayersListRoot", panel->gameObject(),
                                  {.anchorMin = {0, 0},
                                   .anchorMax = {1, 1},
                                   .pivot = {0.5f, 1},
                                   .anchoredPosition = {0, -32},
                                   .sizeDelta = {0, -32}});
    Column(*root, 4);
    PlayersList* list = canvas.AddComponent<PlayersList>();
    list->panel = &panel->gameObject();
    list->playersListRoot = root->GetComponent<RectTransform>();
    list->playerEntry = BuildPlayerRow(canvas);
    return list;
}

ChatManager* BuildChat(GameObject& canvas, GameObject*& button) {
    ChatManager* chat = canvas.AddComponent<ChatManager>();
    // The button and the field go together: offline both are hidden.
    // Top centre: the vitals bars hold the top left corner, the players panel the right.
    GameObject* bar = MakeWidget("ChatBar", canvas,
                                 {.anchorMin = {0.5f, 1},
                                  .anchorMax = {0.5f, 1},
                                  .pivot = {0.5f, 1},
                                  .anchoredPosition = {-40, 0},
                                  .sizeDelta = {540, 56}});
    InputField* field =
        MakeInputField("ChatField", *bar, At({0, 1}, {320, -28}, {440, 40}), "Say something", ContentType::Standard);
    field->characterLimit = 120;
    chat->chatInput = field;
    Button* open = MakeButton("ChatButton", *bar, At({0, 1}, {50, -28}, {76, 40}), "Chat");
    // Focuses the field before telling the chat about the input event; the captured field must
    // live as long as this listener can run.
    open->onClick.AddListener(chat, [chat, field] {
        field->ActivateInputField();
        chat->OnInputEvent();
    });
    // The caller's button pointer receives the whole bar, so switching that object also switches
    // the text field.
    button = bar;
    // The feed starts at -56, right under the bar, which is 56 high. Its height of 208 holds seven
    // lines of 26 with a spacing of 2, plus 12 for the padding at top and bottom.
    GameObject* feed = MakeWidget("ChatFeed", canvas,
                                  {.anchorMin = {0.5f, 1},
                                   .anchorMax = {0.5f, 1},
                                   .pivot = {0.5f, 1},
                                   .anchoredPosition = {-40, -56},
                                   .sizeDelta = {540, 7 * 28 + 12}});
    Column(*feed, 2);
    chat->notificationsRect = feed->GetComponent<RectTransform>();
    Text* line = MakeLabel("ChatLine", canvas, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 26}}, "",
                           19.0f, false);
    line->alignment = TextAnchor::MiddleLeft;
    // Only a pattern for chat lines, so it is kept inactive on the canvas, outside the feed's
    // column.
    line->gameObject().SetActive(false);
    chat->lineTemplate = &line->gameObject();
    return chat;
}

} // namespace

RoomPanels BuildRoomPanels() {
    MakeCanvas("NickLabels", kLabelsOrder);
    GameObject* canvas = MakeCanvas("RoomPanels", kPanelsOrder);
    RoomPanels panels;
    panels.playersList = BuildPlayersPanel(*canvas);
    // Fills panels.chatButton as well, through the reference parameter.
    panels.chatManager = BuildChat(*canvas, panels.chatButton);
    panels.playersList->chatManager = panels.chatManager;
    return panels;
}

} // namespace Emberwild::Content
