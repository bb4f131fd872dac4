#pragma once
// The placement part of the world record: one entry per placed piece, in
// holder order, kept as four delimited texts ("OBJID" 0/1/, "OBJTYPE"
// Campfire/Storage Box/, "OBJPOS" x/y/z|..., "OBJROT" x/y/z/w|...). Numbers
// are written shortest and locale-free (std::to_chars) and read back the
// same way. A checked read refuses the whole record (with the reason) when
// the four texts disagree on the number of entries, a number does not parse
// or is not finite, a position is outside the map, or a rotation is not a
// unit quaternion (a zero one included): a world is placed whole or not at all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Emberwild {

struct PlacementRecord {
    static constexpr const char* kIds = "OBJID";
    static constexpr const char* kTypes = "OBJTYPE";
    static constexpr const char* kPositions = "OBJPOS";
    static constexpr const char* kRotations = "OBJROT";

    struct Entry {
        int number = 0;
        std::string type; // the piece name
        Engine::Vector3 position;
        Engine::Quaternion rotation = Engine::Quaternion::Identity();
    };
    struct Texts {
        std::string ids, types, positions, rotations;
    };

    std::vector<Entry> entries;

    Texts Write() const;
    // Null with `error` set when the record is refused; `inMap` says whether a position may be used.
    static std::optional<PlacementRecord> Read(const Texts& texts, const std::function<bool(Engine::Vector3)>& inMap,
                                               std::string& error);
};

} // namespace Emberwild
