#pragma once
// The message boxes of the game: a title and a text the player confirms.
// Any subsystem shows one through Show(); the boxes stack, newest on top,
// and every box shown in this run stays in the history.
#include <string>
#include <vector>

namespace Emberwild {

struct MessageBox {
    std::string title;
    std::string text;
};

class MessageManager {
public:
    static void Show(const std::string& title, const std::string& text);
    // The top box goes away (its OK button).
    static void Dismiss();
    // Bottom to top.
    static const std::vector<MessageBox>& Shown();
    static const std::vector<MessageBox>& History();
    static void Clear(); // tests
};

} // namespace Emberwild
