#pragma once
// Engine-internal: calls one lifecycle hook so that an exception thrown by
// game code is logged with the hook and the object and the frame goes on,
// instead of ending the game.
#include <exception>
#include <string>
#include <typeinfo>

namespace Engine {

class Component;

std::string TypeName(const std::type_info& type);
void LogHookFailure(const Component& c, const char* hook, const char* what);

template <class F> void CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookFailure(c, hook, e.what());
    } catch (...) {
        LogHookFailure(c, hook, "unknown exception");
    }
}

} // namespace Engine
