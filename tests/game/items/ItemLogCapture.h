/*
 * Puts its own sink into the item log for as long as the object lives and hands the earlier sink
 * back when it is destroyed. Captures that overlap must end in the reverse order of their
 * creation, or a sink pointing at a destroyed capture would be restored.
 */
#pragma once
// Collects the item log while a test runs, so tests can assert exact lines.
#include <string>
#include <vector>

#include "game/items/ItemLog.h"

namespace Emberwild::Testing {

class ItemLogCapture {
public:
    struct Line {
        ItemLog::Level Level;
        std::string Text;
    };

    ItemLogCapture() {
        m_Previous = ItemLog::SetSink([this](ItemLog::Level level, std::string_view text) {
            // Copies the text, because a string_view does not keep its characters alive after the
            // call.
            m_Lines.push_back({level, std::string(text)});
        });
    }
    ~ItemLogCapture() { ItemLog::SetSink(std::move(m_Previous)); }
    // The installed sink holds this object's address, so a copy would collect nothing and would
    // restore the earlier sink a second time.
    ItemLogCapture(const ItemLogCapture&) = delete;
    ItemLogCapture& operator=(const ItemLogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_Lines; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : m_Lines) texts.push_back(line.Text);
        return texts;
    }

private:
    ItemLog::Sink m_Previous;
    std::vector<Line> m_Lines;
};

} // namespace Emberwild::Testing
