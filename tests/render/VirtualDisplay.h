#pragma once
// A display for window tests: the one already set in DISPLAY, else an Xvfb
// server of our own (Mesa's software renderer draws in it), picked on a free
// display number by Xvfb itself and stopped when the test process ends.
#include <string>

namespace Emberwild::Testing {

class VirtualDisplay {
public:
    // Empty on success; otherwise why no display could be had.
    static std::string Ensure();
};

} // namespace Emberwild::Testing
