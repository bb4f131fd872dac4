/*
 * Sends, checks and draws chat lines. A confirmed edit, from the field or the on-screen keyboard,
 * passes through OnEndEdit, SendMessageToAll and DisplayMessage; in a room that ends in an RPC,
 * otherwise the line is drawn at once. An incoming RPC goes to Received, which asks Refusal before
 * DisplayMessageRPC draws it. Sender and receiver must build prefixes and cut long lines in the
 * same way, or clients drop each other's honest lines.
 */
#include "game/multiplayer/gui/ChatManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditing.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild {
namespace {

constexpr std::string_view kKickStart = "<color=#FF4040>";
constexpr std::string_view kKickEnd = "</color> was kicked";

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

} // namespace

ChatManager* ChatManager::Current() { return s_Current.Get(); }

std::string ChatManager::PlayerLinePrefix(const std::string& nickname) {
    return "<color=#57D957>" + RichText::Escape(nickname) + ":</color> ";
}

void ChatManager::Awake() {
    s_Current = this;
    // Made with the scene, so that calls queued during the map load find it.
    Net::NetworkView* view = m_Client.SceneView(kViewId);
    if (!view) return;
    // The handler can outlive this component, so it holds a Ref and tests it on each call.
    const Ref<ChatManager> self(this);
    view->RegisterRpc("DisplayMessageRPC", [self](const Net::Values& args, const Net::RpcInfo& info) {
        const std::string* line = args.size() == 1 ? args[0].Get<std::string>() : nullptr;
        if (!self) return;
        if (!line) {
            Log::Warning("[ChatManager] - DisplayMessageRPC from actor " + std::to_string(info.sender) +
                         " dropped: expected one string");
            return;
        }
        self->Received(*line, info);
    });
}

void ChatManager::OnDestroy() {
    m_Client.ReleaseSceneView();
    // A newer ChatManager may already have taken the slot in its Awake; only the current one
    // clears it.
    if (s_Current.Get() == this) s_Current = nullptr;
}

void ChatManager::Start() {
    if (chatInput) chatInput->onEndEdit.AddListener(this, &ChatManager::OnEndEdit);
}

// A confirmed edit sends (a return, or the on-screen keyboard's done); any
// other end of the edit throws the text away.
void ChatManager::OnEndEdit(const std::string&) {
    // Read before the reset below, which discards the keyboard's verdict.
    const bool confirmed =
        (chatInput && chatInput->submitted()) || (mobileKeys && mobileKeys->status == KeyboardRequest::Status::Done);
    mobileKeys.reset();
    if (confirmed)
        SendMessageToAll();
    else if (chatInput)
        chatInput->SetTextWithoutNotify("");
}

void ChatManager::OnInputEvent() {
    if (EventSystem* events = EventSystem::current())
        mobileKeys = events->keyboard().Open("", KeyboardLayout::Default, false);
}

// The on-screen keyboard's text and verdict reach the field here.
void ChatManager::Update() {
    if (!mobileKeys || !chatInput) return;
    if (mobileKeys->status == KeyboardRequest::Status::Visible) return;
    // The text must be in the field before the edit ends, since SendMessageToAll reads it from
    // there.
    if (mobileKeys->status == KeyboardRequest::Status::Done) chatInput->SetTextWithoutNotify(mobileKeys->text);
    // On a field being edited this runs OnEndEdit through the listener, which resets mobileKeys;
    // the test below then keeps the line from being sent twice.
    chatInput->DeactivateInputField();
    if (mobileKeys) OnEndEdit(chatInput->text()); // the field was not editing: end the keyboard's edit here
}

void ChatManager::SendMessageToAll() {
    if (!chatInput || chatInput->text().empty()) return;
    const Net::NetworkClient* client = NetworkService::Client();
    const std::string nickname = client ? client->Nickname() : std::string{};
    DisplayMessage(PlayerLinePrefix(nickname) + RichText::Escape(chatInput->text()), "", "", "", false);
    chatInput->SetTextWithoutNotify("");
}

// The limit counts the message's code points, markup included, but not the tags around it. A
// 70-character message becomes its first 64 characters plus "...".
void ChatManager::DisplayMessage(const std::string& message, const std::string& tag, const std::string& startTag,
                                 const std::string& closeTag, bool local) {
    std::string cut = message;
    if (TextEditing::CodePointCount(message) > messageSizeLimit)
        cut = TextEditing::FirstCodePoints(message, messageSizeLimit) + "...";
    const std::string line = tag + startTag + cut + closeTag;
    Net::NetworkClient* client = NetworkService::Client();
    // Outside a room, or when local is set, the line skips the network and with it Refusal. In a
    // room nothing is drawn here: the sender's own copy comes back through the RPC.
    if (local || !client || !client->InRoom()) {
        DisplayMessageRPC(line);
        return;
    }
    client->Rpc(kViewId, "DisplayMessageRPC", Net::RpcTarget::All, {Net::Value(line)});
}

void ChatManager::Received(const std::string& line, const Net::RpcInfo& info) {
    if (const std::string why = Refusal(line, info); !why.empty()) {
        Log::Warning("[ChatManager] - DisplayMessageRPC from actor " + std::to_string(info.sender) +
                     " dropped: " + why);
        return;
    }
    if (StartsWith(line, kServerTag)) {
        DisplayMessageRPC(line);
        return;
    }
    // The prefix was checked; what follows it is the sender's text, shown as typed.
    const Net::NetworkClient* client = NetworkService::Client();
    // Refusal has just passed this line, so the client and the sender's player entry both exist
    // and the prefix is known to match.
    const std::string prefix = PlayerLinePrefix(client->PlayerByActor(info.sender)->nickname);
    DisplayMessageRPC(prefix + RichText::Escape(line.substr(prefix.size())));
}

// Size and membership are tested before the rate, so lines failing those use up none of the
// sender's allowance; lines refused further down do.
std::string ChatManager::Refusal(const std::string& line, const Net::RpcInfo& info) {
    if (line.size() > kMaxLineBytes) return "longer than " + std::to_string(kMaxLineBytes) + " bytes";
    const Net::NetworkClient* client = NetworkService::Client();
    const auto sender = client ? client->PlayerByActor(info.sender) : std::nullopt;
    if (!sender) return "the sender is not in the room";
    if (!WithinRate(info.sender)) return "more than " + std::to_string(kLinesPerSecond) + " lines a second";
    if (!StartsWith(line, kServerTag)) {
        return StartsWith(line, PlayerLinePrefix(sender->nickname)) ? "" : "not a line under the sender's own name";
    }
    // Rebuilds the announcement with the same cut as DisplayMessage and compares it whole, so a
    // player can announce only their own respawn. The markup and wording take 33 characters: a
    // 35-character name gives 68, which is cut to 64 plus "...".
    std::string respawn = "<color=cyan>" + RichText::Escape(sender->nickname) + "</color> is respawned";
    if (TextEditing::CodePointCount(respawn) > messageSizeLimit)
        respawn = TextEditing::FirstCodePoints(respawn, messageSizeLimit) + "...";
    if (line == kServerTag + respawn) return "";
    const std::string_view body = std::string_view(line).substr(std::string_view(kServerTag).size());
    // The size test comes first because the substr calls after it would otherwise start out of
    // range or wrap below zero. The name between the two markers may hold no '<', so no further
    // markup can ride along in a kick line.
    const bool kick = StartsWith(body, kKickStart) && body.size() >= kKickStart.size() + kKickEnd.size() &&
                      body.substr(body.size() - kKickEnd.size()) == kKickEnd &&
                      body.substr(kKickStart.size(), body.size() - kKickStart.size() - kKickEnd.size()).find('<') ==
                          std::string_view::npos;
    if (kick && sender->actor == client->MasterActor()) return "";
    return kick ? "a kick announced by a player who is not the master" : "a server line the sender may not send";
}

bool ChatManager::WithinRate(Net::ActorNumber sender) {
    const float now = Time::realtimeSinceStartup();
    std::deque<float>& times = m_Received[sender];
    while (!times.empty() && now - times.front() >= 1.0f) times.pop_front();
    if (static_cast<int>(times.size()) >= kLinesPerSecond) return false;
    times.push_back(now);
    return true;
}

void ChatManager::DisplayMessageRPC(const std::string& line) {
    s_History.push_back(line);
    // Lines whose time ran out were destroyed by the engine and left null references; they must go
    // before the loop below counts and dereferences the front.
    std::erase_if(m_Lines, [](const Ref<Text>& l) { return !l; });
    while (static_cast<int>(m_Lines.size()) >= messageCountLimit && !m_Lines.empty()) {
        // Destruction waits for the frame's end; the list knows at once.
        m_Lines.front()->gameObject().SetActive(false);
        Object::Destroy(&m_Lines.front()->gameObject());
        m_Lines.pop_front();
    }
    // The history has the line by now, even when there is nothing to draw it with.
    if (!lineTemplate || !notificationsRect) return;
    GameObject* object = GameObject::Instantiate(*lineTemplate, &notificationsRect->transform(), false);
    object->SetActive(true);
    Text* text = object->GetComponent<Text>();
    if (text) {
        text->text = line;
        m_Lines.push_back(text);
    }
    Object::Destroy(object, static_cast<float>(destroyTime));
}

std::vector<std::string> ChatManager::VisibleLines() const {
    std::vector<std::string> lines;
    for (const Ref<Text>& line : m_Lines)
        if (line && line->gameObject().activeInHierarchy()) lines.push_back(line->text);
    return lines;
}

} // namespace Emberwild
