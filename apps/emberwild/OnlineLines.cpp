#include "apps/emberwild/OnlineLines.h"

#include "game/core/MessageManager.h"
#include "game/online/PlayFabManager.h"

namespace Emberwild::Driver {
namespace {

bool MessageShown(const std::string& title) {
    const MessageManager* messages = MessageManager::singleton();
    if (!messages) return false;
    for (const MessageManager::Box& box : messages->Shown())
        if (box.title == title) return true;
    return false;
}

} // namespace

std::function<bool()> OnlineWaitCondition(const std::string& what, int number, const std::string& text) {
    if (what == "account") return [] { return PlayFabManager::Instance && PlayFabManager::Instance->LoginEnded(); };
    if (what == "token") return [] { return PlayFabManager::Instance && PlayFabManager::Instance->HasPhotonToken(); };
    if (what == "coins")
        return [number] { return PlayFabManager::Instance && PlayFabManager::Instance->CurrencyBalance == number; };
    if (what == "message") return [text] { return MessageShown(text); };
    return {};
}

} // namespace Emberwild::Driver
