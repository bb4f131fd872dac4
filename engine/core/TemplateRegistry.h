#pragma once
// Per-world storage behind Templates; added to a world on first use.
#include <map>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"

namespace Engine {

class TemplateRegistry final : public EngineSystem {
public:
    struct Entry {
        Templates::Builder builder;
        Ref<GameObject> templateObject;
    };
    std::map<std::string, Entry, std::less<>> entries;
};

} // namespace Engine
