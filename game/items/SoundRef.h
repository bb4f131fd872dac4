#pragma once
// An item's sound is named by the path of its clip asset ("Sounds/Eat"); the
// audio layer resolves the path when the sound plays, so item data loads and
// tests without a sound device.
#include <string>

namespace Emberwild::ItemProperty {

struct SoundRef {
    std::string Path;
    bool IsSet() const { return !Path.empty(); }
    bool operator==(const SoundRef&) const = default;
};

} // namespace Emberwild::ItemProperty
