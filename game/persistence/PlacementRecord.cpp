/*
 * Writes placed pieces as four parallel texts and reads them back with checks. Read splits the
 * texts, compares their counts, then checks entry by entry and gives up at the first fault, so the
 * caller gets the complete record or none. Split demands a closing separator, which is how a text
 * that was cut off is noticed.
 */
#include "game/persistence/PlacementRecord.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Emberwild {
namespace {

// The parts between separators; the text ends with one, so nothing follows the last.
std::optional<std::vector<std::string_view>> Split(std::string_view text, char separator) {
    // "0/1/" gives "0" and "1", "0/1" is refused, and an empty text gives no parts, so a world
    // without pieces reads as an empty record.
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) return std::nullopt; // a torn last entry
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return parts;
}

template <class T> bool Parse(std::string_view text, T& out) {
    // Trailing characters fail the parse: "1.5x" leaves the x unread.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

bool Floats(std::string_view text, float* out, std::size_t count) {
    // Inside an entry the last number has no "/" after it, as "|" closes the entry, so one is
    // added for Split: "1/2/3" becomes "1/2/3/".
    const std::string closed = std::string(text) + "/"; // the views below point into it
    const auto parts = Split(closed, '/');
    if (!parts || parts->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!Parse((*parts)[i], out[i])) return false;
    return true;
}

void Append(std::string& text, float value, char separator) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.append(buffer, end);
    text += separator;
}

} // namespace

PlacementRecord::Texts PlacementRecord::Write() const {
    Texts t;
    for (const Entry& e : entries) {
        t.ids += std::to_string(e.number) + "/";
        // Read splits on "/", so a piece name must not contain one.
        t.types += e.type + "/";
        Append(t.positions, e.position.x, '/');
        Append(t.positions, e.position.y, '/');
        Append(t.positions, e.position.z, '|');
        Append(t.rotations, e.rotation.x, '/');
        Append(t.rotations, e.rotation.y, '/');
        Append(t.rotations, e.rotation.z, '/');
        Append(t.rotations, e.rotation.w, '|');
    }
    return t;
}

std::optional<PlacementRecord> PlacementRecord::Read(const Texts& t, const std::function<bool(Engine::Vector3)>& inMap,
                                                     std::string& error) {
    const auto ids = Split(t.ids, '/'), types = Split(t.types, '/');
    const auto positions = Split(t.positions, '|'), rotations = Split(t.rotations, '|');
    // The comma sets the error first and then returns the null value; the later refusals do the
    // same.
    if (!ids || !types || !positions || !rotations) return error = "an entry is cut short", std::nullopt;
    const std::size_t n = ids->size();
    if (types->size() != n || positions->size() != n || rotations->size() != n)
        return error = "the four placement values hold different numbers of entries", std::nullopt;
    PlacementRecord record;
    for (std::size_t i = 0; i < n; ++i) {
        Entry e;
        float p[3], q[4];
        const std::string at = " (entry " + std::to_string(i) + ")";
        // Numbers must run 0, 1, 2 in order, so what Write made is accepted only when the entries
        // were numbered by position.
        if (!Parse((*ids)[i], e.number) || e.number != static_cast<int>(i))
            return error = "piece number out of order" + at, std::nullopt;
        if ((*types)[i].empty()) return error = "a piece without a name" + at, std::nullopt;
        if (!Floats((*positions)[i], p, 3) || !Floats((*rotations)[i], q, 4))
            return error = "a number that does not parse or is not finite" + at, std::nullopt;
        e.type = std::string((*types)[i]);
        e.position = {p[0], p[1], p[2]};
        e.rotation = {q[0], q[1], q[2], q[3]};
        // An empty inMap skips this test.
        if (inMap && !inMap(e.position)) return error = "a position outside the map" + at, std::nullopt;
        // The dot product is the squared length: 0.9995 passes, while the zero quaternion is off
        // by 1 and is refused.
        if (std::fabs(Engine::Quaternion::Dot(e.rotation, e.rotation) - 1.0f) > 1e-3f)
            return error = "a rotation that is not a unit quaternion" + at, std::nullopt;
        record.entries.push_back(std::move(e));
    }
    return record;
}

} // namespace Emberwild
