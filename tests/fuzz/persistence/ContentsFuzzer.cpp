// A station's or box's contents come from the device's store: any four texts
// read without a fault, as slots that name an item with an amount of at least
// one and a finite durability, no more of them than a list may hold, and they
// write back to texts that read the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/persistence/ContentsRecord.h"

using Emberwild::ContentsRecord;
using Emberwild::SavedSlot;

namespace {

void Check(const SavedSlot& slot) {
    if (slot == SavedSlot{}) return;
    if (slot.empty() || !std::isfinite(slot.durability)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the kind; the rest is fuel, input and loot separated by newlines.
    const char* names[] = {"Anvil", "Furnace", "Storage Box", "Wooden Wall"};
    const std::string name = names[data[0] % 4];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    ContentsRecord::Texts texts{name, {}, {}, {}};
    std::string* fields[] = {&texts.fuel, &texts.input, &texts.loot};
    std::size_t start = 0;
    for (std::string* field : fields) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (start <= input.size()) *field = input.substr(start, end - start);
        start = end + 1;
    }
    const ContentsRecord::Kind kind = ContentsRecord::KindOf(name);
    const Emberwild::SavedSlots slots = ContentsRecord::Read(kind, texts);
    if (slots.loot.size() > ContentsRecord::kMaxSlots) std::abort();
    Check(slots.fuel);
    Check(slots.input);
    for (const SavedSlot& slot : slots.loot) Check(slot);
    const auto written = ContentsRecord::Write(name, slots);
    if (kind == ContentsRecord::Kind::None) return written ? (std::abort(), 0) : 0;
    if (!written || !(ContentsRecord::Read(kind, *written) == slots)) std::abort();
    return 0;
}
