/*
 * Looks up world objects, carried items and notices in the JSON state that a finished run leaves
 * behind. Object lookups return copies, or JSON null when nothing matches, so a result may outlive
 * its state and needs a null check. A test can take a position from one run, turn it into script
 * text for the next, and then compare what the player carries with what the notices announced.
 */
#pragma once
// Reading trees, rocks, pickups and notices out of a run's state.
#include <sstream>
#include <string>

#include "tests/e2e/HeadlessRun.h"

namespace Emberwild::Testing {

class GatheringRun : public HeadlessRun {
protected:
    // The tree or rock nearest the player.
    static json Nearest(const json& state, const std::string& name) {
        return Nearest(state, name, state["player"]["position"]);
    }
    // Distance ignores height. The first of two equally near objects is kept.
    static json Nearest(const json& state, const std::string& name, const json& point) {
        json best;
        float bestDistance = 1e9f;
        for (const json& o : state["world"]["objects"])
            if (o["kind"] == "mineable" && o["name"] == name && Horizontal(o["position"], point) < bestDistance) {
                bestDistance = Horizontal(o["position"], point);
                best = o;
            }
        return best;
    }
    // The stream writes six significant digits, so 123.4567 becomes 123.457, close enough to aim a
    // script command.
    static std::string At(const json& o) {
        std::ostringstream s;
        s << o["position"][0].get<float>() << ' ' << o["position"][1].get<float>() << ' '
          << o["position"][2].get<float>();
        return s.str();
    }
    // Adds up stacks across all the player's collections, so it does not matter where an item
    // landed.
    static int Amount(const json& state, const std::string& item) {
        int sum = 0;
        for (const auto& [name, slots] : state["player"]["collections"].items())
            for (const json& slot : slots)
                if (slot["item"] == item) sum += slot["amount"].get<int>();
        return sum;
    }
    static int Gathered(const json& state, const std::string& item) {
        int sum = 0;
        // The closing tag after the name keeps "Wood" from matching a longer name that begins with
        // it. What follows is the number: "x 5" adds 5.
        const std::string head = "Gathered <color=#FFEB04>" + item + "</color> x ";
        for (const json& notice : state["notices"]) {
            const std::string text = notice.get<std::string>();
            if (text.starts_with(head)) sum += std::stoi(text.substr(head.size()));
        }
        return sum;
    }
    // The first object of that kind (and name, when given), or null.
    static json Find(const json& state, const std::string& kind, const std::string& name = {}) {
        for (const json& o : state["world"]["objects"])
            if (o["kind"] == kind && (name.empty() || o["name"] == name)) return o;
        return nullptr;
    }
    // The whole text must match, colour tags included.
    static bool Noticed(const json& state, const std::string& text) {
        for (const json& notice : state["notices"])
            if (notice == text) return true;
        return false;
    }
};

} // namespace Emberwild::Testing
