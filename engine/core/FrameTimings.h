#pragma once
// Where a world's frames go, when it is asked to measure them
// (World::SetTimings): seconds per engine system and per component type,
// summed over every call since the last Reset. Measuring costs two clock
// reads per hook call, so only a profiling run turns it on; the figures of
// a timed run are taken with it off.
#include <cstdint>
#include <typeindex>
#include <unordered_map>

namespace Engine {

class FrameTimings {
public:
    struct Entry {
        double seconds = 0;
        std::uint64_t calls = 0;
    };

    void Add(std::type_index who, double seconds);
    void Reset() { entries_.clear(); }
    // Keyed by the system's or component's dynamic type; the world's own work
    // (starts aside, routines, destruction, scene loads) is under World.
    const std::unordered_map<std::type_index, Entry>& Entries() const { return entries_; }

private:
    std::unordered_map<std::type_index, Entry> entries_;
};

} // namespace Engine
