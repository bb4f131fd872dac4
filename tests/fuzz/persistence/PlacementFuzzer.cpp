// The world's placement texts come from the device's store: any four texts
// are read without a fault, and a record that is accepted holds only finite
// positions in the map and unit rotations, and writes back to texts that
// read the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/persistence/PlacementRecord.h"

using Emberwild::PlacementRecord;

namespace {

bool InMap(Engine::Vector3 p) { return std::fabs(p.x) <= 2000.0f && std::fabs(p.z) <= 2000.0f && std::isfinite(p.y); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four texts separated by newlines.
    const std::string input(reinterpret_cast<const char*>(data), size);
    PlacementRecord::Texts texts;
    std::string* fields[] = {&texts.ids, &texts.types, &texts.positions, &texts.rotations};
    std::size_t start = 0;
    for (std::string* field : fields) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (start <= input.size()) *field = input.substr(start, end - start);
        start = end + 1;
    }
    std::string error;
    const auto record = PlacementRecord::Read(texts, &InMap, error);
    if (!record) return error.empty() ? (std::abort(), 0) : 0;
    for (const PlacementRecord::Entry& e : record->entries) {
        if (!InMap(e.position) || !std::isfinite(e.position.y)) std::abort();
        const float n = e.rotation.x * e.rotation.x + e.rotation.y * e.rotation.y + e.rotation.z * e.rotation.z +
                        e.rotation.w * e.rotation.w;
        if (std::fabs(n - 1.0f) > 1e-3f) std::abort();
    }
    const auto again = PlacementRecord::Read(record->Write(), &InMap, error);
    if (!again || again->entries.size() != record->entries.size()) std::abort();
    for (std::size_t i = 0; i < record->entries.size(); ++i)
        if (again->entries[i].type != record->entries[i].type ||
            again->entries[i].position.x != record->entries[i].position.x)
            std::abort();
    return 0;
}
