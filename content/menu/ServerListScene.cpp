// Scene 2: the server list. The left column lists the rooms of the lobby;
// the right one hosts a room. The password prompt and the joining overlay
// cover the screen when they are up.
#include "content/menu/MenuScenes.h"
#include "content/menu/MessageService.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/view/Camera.h"
#include "engine/view/RenderSettings.h"
#include "game/multiplayer/gui/LobbyHostGame.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "game/multiplayer/gui/LobbyPasswordPanel.h"
#include "game/multiplayer/gui/LobbyRoomEntry.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Color kPanel{0.07f, 0.09f, 0.08f, 0.96f};
// Stretches a widget to its parent's edges: the anchors sit in opposite corners and the zero
// sizeDelta adds no extra size.
constexpr RectLayout kFill{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};

// A row: the whole row is the join button; name left, occupancy right.
GameObject* BuildRowTemplate(GameObject& holder) {
    // Each row is 4 units shorter than kRowHeight. The list's layout puts a spacing of 4 between
    // rows, so the step from one row to the next is kRowHeight again; change the two numbers
    // together.
    Button* button = MakeButton(
        "ServerEntry", holder,
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, LobbyManager::kRowHeight - 4}},
        "", {0.14f, 0.18f, 0.14f, 0.92f});
    GameObject& row = button->gameObject();
    LobbyRoomEntry* entry = row.AddComponent<LobbyRoomEntry>();
    // The name gets the left 70 percent less a margin, which keeps it clear of the marks on the
    // right. In a row about 610 wide it ends near 415, while the lock mark begins near 445.
    entry->server = MakeLabel("ServerName", row, {.anchorMin = {0, 0}, .anchorMax = {0.7f, 1}, .sizeDelta = {-24, 0}},
                              "", 20.0f, false);
    entry->server->alignment = TextAnchor::MiddleLeft;
    entry->players = MakeLabel("ServerPlayers", row, At({1, 0.5f}, {-50, 0}, {80, 30}), "", 20.0f);
    // Kept as an object rather than a text, so that the mark can be switched on or off as a whole.
    entry->privateMark =
        &MakeLabel("PrivateMark", row, At({1, 0.5f}, {-130, 0}, {70, 30}), "<color=#FFB347>LOCK</color>", 16.0f)
             ->gameObject();
    row.SetActive(false);
    return &row;
}

// Puts the LobbyManager on the canvas and fills in its list pointers. The password window and the
// joining overlay are not set here; BuildServerList adds them once they exist.
LobbyManager* BuildRoomList(GameObject& canvas) {
    LobbyManager* lobby = canvas.AddComponent<LobbyManager>();
    Image* view = MakePanel("Servers", canvas, At({0.35f, 0.5f}, {0, -30}, {620, 420}), kPanel);
    // Clips the rows to the panel, so that those scrolled past its edge are not drawn over the
    // rest of the screen.
    view->gameObject().AddComponent<RectMask>();
    ScrollRect* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Hangs from the top edge of the view with its pivot at the top, so added height extends
    // downwards and the first row keeps its place. It starts with no height at all.
    GameObject* content =
        MakeWidget("ServerListContent", view->gameObject(),
                   {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 0}});
    LayoutGroup* rows = content->AddComponent<LayoutGroup>();
    rows->settings = {
        .vertical = true, .padding = {4, 4, 2, 2}, .spacing = 4, .controlChildWidth = true, .expandWidth = true};
    scroll->content = content->GetComponent<RectTransform>();
    lobby->serversScrollRect = scroll;
    lobby->serverListRect = content->GetComponent<RectTransform>();
    // The template goes under the canvas, not under the content, so the row layout does not count
    // it as a room.
    lobby->serverEntryPrefab = BuildRowTemplate(canvas);
    // The three status labels share the centre of the view. Only this one starts active, so the
    // screen opens with the search message; the other two are hidden at once, or the texts would
    // overlap.
    lobby->loadingIndicator = &MakeLabel("LoadingIndicator", view->gameObject(), At(kCentre, {0, 0}, {400, 40}),
                                         "Looking for rooms...", 22.0f)
                                   ->gameObject();
    GameObject* none =
        &MakeLabel("NoServerFound", view->gameObject(), At(kCentre, {0, 0}, {400, 40}), "No servers found", 22.0f)
             ->gameObject();
    none->SetActive(false);
    lobby->noServerFound = none;
    GameObject* failed = &MakeLabel("ConnectionFailed", view->gameObject(), At(kCentre, {0, 0}, {500, 40}),
                                    "<color=#FF6060>Connection failed</color>", 22.0f)
                              ->gameObject();
    failed->SetActive(false);
    lobby->connectionFailed = failed;
    // Placeholder text, with dashes where the numbers go, that stands until the lobby writes real
    // counts.
    lobby->serversStats = MakeLabel("ServersStats", canvas, At({0.35f, 0.5f}, {-220, 215}, {180, 50}),
                                    "- servers\n- players", 18.0f, false);
    return lobby;
}

void BuildListControls(GameObject& canvas, LobbyManager& lobby) {
    InputField* name = MakeInputField("NicknameField", canvas, At({0.35f, 0.5f}, {-160, 270}, {300, 44}), "Your name",
                                      ContentType::Standard);
    name->characterLimit = LobbyManager::kMaxNickname;
    // Fills in the stored nickname silently: the player has not edited anything yet, so no change
    // should be reported.
    name->SetTextWithoutNotify(PlayerPrefs::GetString("nickname"));
    // The end of an edit is not enough by itself. The name goes to the lobby only when the field
    // counts as submitted, so an edit that ends in another way does not change the nickname.
    name->onEndEdit.AddListener(&lobby, [&lobby, name](const std::string& text) {
        if (name->submitted()) lobby.ChangeNickname(text);
    });
    InputField* search =
        MakeInputField("SearchField", canvas, At({0.35f, 0.5f}, {60, 215}, {260, 44}), "Search", ContentType::Standard);
    // Runs on each change of the text, so the list is filtered while the player types and needs no
    // confirmation.
    search->onValueChanged.AddListener(&lobby, [&lobby](const std::string& text) { lobby.SearchFilter(text); });
    Button* refresh = MakeButton("RefreshServers", canvas, At({0.35f, 0.5f}, {250, 215}, {110, 44}), "Refresh");
    refresh->onClick.AddListener(&lobby, &LobbyManager::RefreshServerList);
    Button* back = MakeButton("Back", canvas, At({0, 0}, {110, 50}, {180, 56}), "Back", {0.35f, 0.12f, 0.10f, 0.92f});
    // Disconnecting comes first, while the lobby's scene is still the current one; only then is
    // the menu requested.
    back->onClick.AddListener(&lobby, [&lobby] {
        lobby.Disconnect();
        SceneManager::LoadScene(kMainMenuScene);
    });
}

// Needs the overlay to exist already, because the host component keeps its address and has to be
// able to show it. The buttons call LobbyHostGame directly, which reads the input widgets through
// the pointers set here.
void BuildHostPanel(GameObject& canvas, LobbyManager& lobby, GameObject& overlay) {
    Image* panel = MakePanel("HostPanel", canvas, At({0.82f, 0.5f}, {0, -30}, {380, 420}), kPanel);
    GameObject& p = panel->gameObject();
    LobbyHostGame* host = p.AddComponent<LobbyHostGame>();
    host->lobbyManager = &lobby;
    host->loadingUI = &overlay;
    MakeLabel("HostTitle", p, At(kTop, {0, -30}, {340, 36}), "Host a room", 26.0f);
    host->serverName =
        MakeInputField("ServerNameField", p, At(kTop, {0, -90}, {320, 44}), "Room name", ContentType::Standard);
    MakeLabel("PlayersCaption", p, At(kTop, {-90, -150}, {140, 36}), "Players", 20.0f);
    Button* less = MakeButton("LessPlayers", p, At(kTop, {20, -150}, {44, 40}), "-");
    less->onClick.AddListener(host, &LobbyHostGame::LessPlayers);
    // This is only the label's starting text. The count itself is changed through the host
    // component by the two buttons, so the text here has to agree with the count it starts from.
    host->maxPlayersValue = MakeLabel("MaxPlayersValue", p, At(kTop, {75, -150}, {50, 36}), "4", 22.0f);
    Button* more = MakeButton("MorePlayers", p, At(kTop, {130, -150}, {44, 40}), "+");
    more->onClick.AddListener(host, &LobbyHostGame::MorePlayers);
    // The dark square carries the Toggle, and the smaller green square inside it is the tick that
    // shows the state.
    Image* toggleBack = MakePanel("PrivateToggle", p, At(kTop, {-130, -210}, {32, 32}), {0.05f, 0.06f, 0.05f, 1});
    host->privateToggle = toggleBack->gameObject().AddComponent<Toggle>();
    host->privateToggle->graphic =
        MakePanel("PrivateCheck", toggleBack->gameObject(), At(kCentre, {0, 0}, {20, 20}), {0.55f, 0.85f, 0.45f, 1});
    // Set after the graphic is assigned, so the tick can follow the starting state, and without
    // notifying listeners.
    host->privateToggle->SetIsOnWithoutNotify(false);
    MakeLabel("PrivateCaption", p, At(kTop, {20, -210}, {240, 32}), "Private (set a password)", 18.0f, false);
    host->passwordField = MakeInputField("HostPasswordField", p, At(kTop, {0, -270}, {320, 44}), "Password (optional)",
                                         ContentType::Password);
    Button* start = MakeButton("StartServer", p, At({0.5f, 0}, {0, 50}, {220, 56}), "Host");
    start->onClick.AddListener(host, &LobbyHostGame::StartServer);
}

// Returns the panel component rather than its window object, since that is what the lobby stores.
// The window itself is left hidden.
LobbyPasswordPanel* BuildPasswordPanel(GameObject& canvas, LobbyManager& lobby) {
    Image* cover = MakePanel("PasswordWindow", canvas, kFill, {0, 0, 0, 0.6f});
    GameObject& w = cover->gameObject();
    LobbyPasswordPanel* panel = w.AddComponent<LobbyPasswordPanel>();
    panel->lobbyManager = &lobby;
    Image* box = MakePanel("PasswordBox", w, At(kCentre, {0, 0}, {440, 220}), kPanel);
    MakeLabel("PasswordTitle", box->gameObject(), At(kTop, {0, -34}, {400, 36}), "This room is private", 24.0f);
    panel->passwordField = MakeInputField("PasswordField", box->gameObject(), At(kCentre, {0, 6}, {360, 44}),
                                          "Password", ContentType::Password);
    // Submitting the field does the same as the Join button. The check keeps an edit that merely
    // ended from trying to enter the room.
    panel->passwordField->onEndEdit.AddListener(panel, [panel](const std::string&) {
        if (panel->passwordField->submitted()) panel->EnterToRoom();
    });
    Button* enter = MakeButton("EnterToRoom", box->gameObject(), At({0.5f, 0}, {-90, 42}, {160, 50}), "Join");
    enter->onClick.AddListener(panel, &LobbyPasswordPanel::EnterToRoom);
    Button* cancel = MakeButton("ClosePassword", box->gameObject(), At({0.5f, 0}, {90, 42}, {160, 50}), "Cancel",
                                {0.35f, 0.12f, 0.10f, 0.92f});
    // Only hides the window; neither the panel nor the lobby is told. The capture binds to the
    // window object, so it outlives this function's local name.
    cancel->onClick.AddListener(panel, [&w] { w.SetActive(false); });
    w.SetActive(false);
    return panel;
}

// Builds in order of dependency: the lobby comes before the controls that call it, and the overlay
// before the host panel that keeps a pointer to it. The order of creation is also the drawing
// order, which the end of the function corrects for the overlay.
void BuildServerList() {
    BuildMenuBackdrop("ServerListCamera", {0.08f, 0.10f, 0.12f, 1.0f});
    GameObject* canvas = MakeCanvas("ServerList");
    MakeLabel("Title", *canvas, At(kTop, {0, -50}, {800, 60}), "Online rooms", 42.0f);
    LobbyManager* lobby = BuildRoomList(*canvas);
    BuildListControls(*canvas, *lobby);
    Image* overlay = MakePanel("JoiningOverlay", *canvas, kFill, {0, 0, 0, 0.75f});
    MakeLabel("JoiningText", overlay->gameObject(), At(kCentre, {0, 0}, {400, 60}), "Joining...", 32.0f);
    BuildHostPanel(*canvas, *lobby, overlay->gameObject());
    lobby->passwordWindow = BuildPasswordPanel(*canvas, *lobby);
    lobby->loadingUI = &overlay->gameObject();
    // The overlay was made before the host panel and the password window, so both would be drawn
    // over it. Moving it to the end lets it cover them while a join is under way.
    overlay->transform().SetAsLastSibling();
    overlay->gameObject().SetActive(false);
}

} // namespace

void RegisterServerListScene(int buildIndex) { SceneManager::RegisterScene(buildIndex, &BuildServerList); }

} // namespace Emberwild::Content
