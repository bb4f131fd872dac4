/*
 * Fills one row of the panel from a feedback item and reports its two button presses to the owner.
 * Bind can run again on the same row: it replaces the item, the texts and the listeners.
 */
#include "game/online/gui/FeedbackRow.h"

#include "engine/core/GameObject.h"

namespace Emberwild {

std::string FeedbackRow::Shorten(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cut only before the lead byte of a character, never inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // With a count of 2, "héllo" is cut at byte 3 and gives "hé..."; a text of exactly 2
        // characters never gets here and stays whole.
        if (characters++ == count) return text.substr(0, i) + "...";
    }
    return text;
}

void FeedbackRow::Bind(const FeedbackItem& item, ItemAction onResolve, ItemAction onDelete) {
    m_Item = item;
    if (info) {
        info->richText = false;
        info->text = "[" + item.category + "] " + (item.nickname.empty() ? item.playerId : item.nickname) + "\n" +
                     Shorten(item.message, kMaxShownCharacters);
    }
    if (meta) {
        meta->richText = false;
        meta->text = "v" + item.version + " | " + item.platform + " | " + item.ts;
    }
    if (resolvedBadge) resolvedBadge->SetActive(item.resolved);
    if (resolveButton) {
        // Without this a row bound twice would run the earlier action as well.
        resolveButton->onClick.RemoveAllListeners();
        resolveButton->interactable = !item.resolved;
        resolveButton->onClick.AddListener(this, [this, onResolve] {
            if (onResolve) onResolve(m_Item);
        });
    }
    if (deleteButton) {
        deleteButton->onClick.RemoveAllListeners();
        deleteButton->onClick.AddListener(this, [this, onDelete] {
            if (onDelete) onDelete(m_Item);
        });
    }
}

} // namespace Emberwild
