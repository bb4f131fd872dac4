#pragma once
// The room chat: a feed of at most 7 short-lived lines under the chat field,
// carrying player lines and the room's announcements. A line reaches every
// client through "DisplayMessageRPC" on the scene view kViewId; each client
// checks who sent it before showing it.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/ClientSubscription.h"
#include "net/client/RpcInfo.h"

namespace Engine {
class GameObject;
class InputField;
class RectTransform;
class Text;
struct KeyboardRequest;
} // namespace Engine

namespace Emberwild {

class ChatManager : public Engine::Component {
public:
    static constexpr Net::ViewId kViewId = 2;
    static constexpr std::size_t kMaxLineBytes = 256; // longer received lines are dropped
    static constexpr int kLinesPerSecond = 4;         // per sender; more are dropped
    static constexpr const char* kServerTag = "[Server]: ";

    Engine::Ref<Engine::RectTransform> notificationsRect;
    Engine::Ref<Engine::GameObject> lineTemplate; // an inactive object with a Text, copied per line
    Engine::Ref<Engine::InputField> chatInput;
    int messageCountLimit = 7; // lines kept visible
    int messageSizeLimit = 64; // characters of a message before "..."
    int destroyTime = 3;       // seconds a line stays
    std::shared_ptr<Engine::KeyboardRequest> mobileKeys;

    static ChatManager* Current();

    void OnInputEvent(); // the chat field was pressed
    void SendMessageToAll();
    void DisplayMessage(const std::string& message, const std::string& tag, const std::string& startTag,
                        const std::string& closeTag, bool local);
    void DisplayMessageRPC(const std::string& line);

    // Lines on screen now, oldest first.
    std::vector<std::string> VisibleLines() const;
    // Every line shown since the program started.
    static const std::vector<std::string>& History() { return s_History; }
    // The finished line of a player's own message, as every client expects it.
    static std::string PlayerLinePrefix(const std::string& nickname);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEndEdit(const std::string& text);
    void Received(const std::string& line, const Net::RpcInfo& info);
    // Empty when the sender may have sent the line; else why it may not.
    std::string Refusal(const std::string& line, const Net::RpcInfo& info);
    bool WithinRate(Net::ActorNumber sender);

    std::deque<Engine::Ref<Engine::Text>> m_Lines;
    std::map<Net::ActorNumber, std::deque<float>> m_Received; // real times of each sender's recent lines
    ClientSubscription m_Client;
    static inline std::vector<std::string> s_History;
    static inline Engine::Ref<ChatManager> s_Current;
};

} // namespace Emberwild
