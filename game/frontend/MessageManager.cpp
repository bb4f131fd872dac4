#include "game/frontend/MessageManager.h"

#include "engine/core/Log.h"

namespace Emberwild {
namespace {

struct Boxes {
    std::vector<MessageBox> shown;
    std::vector<MessageBox> history;
};

Boxes& All() {
    static Boxes boxes;
    return boxes;
}

} // namespace

void MessageManager::Show(const std::string& title, const std::string& text) {
    Engine::Log::Info("[Message] - " + title + ": " + text);
    All().shown.push_back({title, text});
    All().history.push_back({title, text});
}

void MessageManager::Dismiss() {
    if (!All().shown.empty()) All().shown.pop_back();
}

const std::vector<MessageBox>& MessageManager::Shown() { return All().shown; }
const std::vector<MessageBox>& MessageManager::History() { return All().history; }

void MessageManager::Clear() { All() = {}; }

} // namespace Emberwild
