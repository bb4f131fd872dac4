#pragma once
// The moderation panel of the menu: shown only to players whose read-only
// data marks them as moderators (the server decides again on every call).
// It lists all feedback and resolves or deletes entries, reloading the list
// after each change.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/online/FeedbackItem.h"
#include "game/online/gui/FeedbackRow.h"

namespace Backend {
struct ExecuteFunctionResult;
struct BackendError;
} // namespace Backend

namespace Emberwild {

class ModerationManager : public Engine::Component {
public:
    static constexpr const char* ModeratorDataKey = "isModerator";

    Engine::Ref<Engine::GameObject> moderationButton;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::GameObject> content; // parent of the rows
    Engine::Ref<FeedbackRow> rowTemplate;    // a hidden child of `content`
    Engine::Ref<Engine::Text> statusText;

    void CheckModerator();
    void Open();
    void Close();
    void Refresh();
    void Populate(const std::vector<FeedbackItem>& items);
    void ResolveItem(const FeedbackItem& item);
    void DeleteItem(const FeedbackItem& item);

    bool isModerator() const { return _isModerator; }
    bool loading() const { return _loading; }
    // A list, resolve or delete request is outstanding.
    bool busy() const { return _loading || m_Changing > 0; }
    bool isOpen() const { return panel && panel->activeSelf(); }
    std::string status() const { return statusText ? statusText->text : std::string(); }
    // The rows shown now, in list order.
    std::vector<FeedbackRow*> Rows() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetStatus(const std::string& text);
    void OnListed(const Backend::ExecuteFunctionResult& reply);
    void Change(const char* function, const char* status, const char* failure, const FeedbackItem& item);

    bool _isModerator = false;
    bool _loading = false;
    bool m_Subscribed = false;
    int m_Changing = 0; // resolve and delete requests without a reply yet
    // The rows of the last list: replaced ones linger as children until the frame ends.
    std::vector<Engine::Ref<FeedbackRow>> m_Rows;
};

} // namespace Emberwild
