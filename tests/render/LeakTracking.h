#pragma once
// libdbus, which SDL's desktop integration starts with the window and pumps
// with every event poll, keeps buffers to the end of the process that no SDL
// call frees; what runs inside is left out of the leak report.
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Emberwild::Testing {

template <class F> auto WithoutLeakTracking(F&& f) {
#if defined(__SANITIZE_ADDRESS__)
    struct Paused {
        Paused() { __lsan_disable(); }
        ~Paused() { __lsan_enable(); }
    } paused;
#endif
    return f();
}

} // namespace Emberwild::Testing
