#pragma once
// One process-wide id per distinct text, so that world-state keys and value
// texts compare as integers while planning. Ids are never reused or freed:
// the texts are the authored keys and the few value forms, a bounded set.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Emberwild::AI {

using StateTextId = std::uint32_t;

class StateText {
public:
    // The id of `text`, registering it on first use.
    static StateTextId Intern(std::string_view text);
    // The id of `text` when it was ever interned; never registers.
    static std::optional<StateTextId> Lookup(std::string_view text);
    // The text of an id Intern returned; stable for the life of the process.
    static const std::string& Text(StateTextId id);
};

} // namespace Emberwild::AI
