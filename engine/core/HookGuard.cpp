/*
 * Turns a failed hook into one log line naming class, hook and object. The typeid of a Component
 * reference gives the most derived class.
 */
#include "engine/core/HookGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as deleter; on failure the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogHookFailure(const Component& c, const char* hook, const char* what) {
    Log::Error("[Engine] - " + TypeName(typeid(c)) + "." + hook + " on '" + c.gameObject().name() + "' threw: " + what);
}

} // namespace Engine
