/*
 * Checks and runs the damage and rpc lines of a script. CheckCommand takes a split line through
 * the same parsers the run uses and returns the reason it is refused, so RunCommand ignores parse
 * results and must only be given lines that passed. Running finds the target by name, then sends a
 * hit through a hit box or the health relay, or invokes a handler on the network view. What
 * depends on the scene, such as a target, hit box or method name, is looked up only at run time
 * and costs one warning when absent.
 */
#include "apps/emberwild/ScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/vitals/HealthRelay.h"
#include "game/vitals/HitBox.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

// The whole text has to be consumed, so "1.5x" and an empty text fail, and so does "inf", which
// from_chars accepts but the finite test refuses. NaN passes only as the exact words nan or NaN,
// and only where the caller allows it.
std::optional<float> Float(std::string_view text, bool allowNan = false) {
    float value = 0.0f;
    if (allowNan && (text == "nan" || text == "NaN")) return std::numeric_limits<float>::quiet_NaN();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads exactly count numbers. For "1,2,3" and a count of 3 the first two rounds cut at a comma
// and the last takes all that is left, so "1,2" fails for want of a comma and "1,2,3,4" fails
// because "3,4" is not a number.
std::optional<std::vector<float>> Floats(std::string_view text, std::size_t count, bool allowNan = false) {
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t comma = i + 1 < count ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const auto value = Float(text.substr(0, comma), allowNan);
        if (!value) return std::nullopt;
        out.push_back(*value);
        // In the last round comma equals the size, and removing one more than that would be
        // undefined.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return out;
}

std::optional<Vector3> Vec3(std::string_view text, bool allowNan = false) {
    const auto f = Floats(text, 3, allowNan);
    if (!f) return std::nullopt;
    return Vector3{(*f)[0], (*f)[1], (*f)[2]};
}

std::optional<DamageType> DamageTypeNamed(std::string_view name) {
    if (name == "Generic") return DamageType::Generic;
    if (name == "Hunger") return DamageType::Hunger;
    if (name == "Thirst") return DamageType::Thirst;
    return std::nullopt;
}

struct DamageLine {
    float delta = 0.0f;
    DamageType type = DamageType::Generic;
    std::string box;
    bool byPlayer = false;
    std::optional<Vector3> from;
};

// Empty on success.
std::string ParseDamage(const std::vector<std::string>& words, DamageLine& out) {
    if (words.size() < 2) return "damage needs a target and a delta";
    const auto delta = Float(words[1]);
    if (!delta) return "the delta is not a finite number";
    out.delta = *delta;
    // Options may come in any order, and a repeated one overwrites the earlier. A bare word counts
    // as the hit box only while none is set, so in "deer -20 head neck" the word neck is refused.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string_view w = words[i];
        if (w.starts_with("type=")) {
            const auto type = DamageTypeNamed(w.substr(5));
            if (!type) return "unknown damage type '" + std::string(w.substr(5)) + "'";
            out.type = *type;
        } else if (w.starts_with("box=")) {
            out.box = std::string(w.substr(4));
        } else if (w == "by=player") {
            out.byPlayer = true;
        } else if (w.starts_with("from=")) {
            out.from = Vec3(w.substr(5));
            if (!out.from) return "from= needs x,y,z";
        } else if (w.find('=') == std::string_view::npos && out.box.empty()) {
            out.box = std::string(w); // the short form: a bare hit box name
        } else {
            return "unknown damage option '" + std::string(w) + "'";
        }
    }
    return "";
}

PlayerEventHandler* LocalPlayer() { return GameController::LocalPlayer.Get(); }

Vector3 Here() {
    const PlayerEventHandler* player = LocalPlayer();
    return player ? player->transform().position() : Vector3::Zero();
}

// The local player's root, or the nearest active object of that name.
GameObject* FindTarget(const std::string& name) {
    if (name == "player") {
        PlayerEventHandler* player = LocalPlayer();
        return player ? &player->gameObject() : nullptr;
    }
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (EntityEventHandler* hub : GameObject::FindObjectsOfType<EntityEventHandler>()) {
        if (hub->gameObject().name() != name) continue;
        // Distance is measured from the local player, or from the origin when there is none; on a
        // tie the first one found stays.
        const float d = (hub->transform().position() - Here()).Magnitude();
        if (d < bestDistance) bestDistance = d, best = &hub->gameObject();
    }
    if (best) return best;
    // Objects without an entity handler can be found only here, which serves rpc lines; a damage
    // line needs the handler and warns about them.
    for (NetworkObject* object : GameObject::FindObjectsOfType<NetworkObject>())
        if (object->gameObject().name() == name) return &object->gameObject();
    return nullptr;
}

bool Missing(int line, const std::string& what) {
    Log::Warning("[Script] - line " + std::to_string(line) + " skipped: " + what);
    return false;
}

HitBox* FindHitBox(GameObject& target, const std::string& name) {
    for (HitBox* box : target.GetComponentsInChildren<HitBox>(true))
        if (box->gameObject().name() == name) return box;
    return nullptr;
}

void RunDamage(const std::vector<std::string>& words, int line) {
    DamageLine d;
    // The result is dropped because CheckCommand has already accepted these words.
    ParseDamage(words, d);
    GameObject* target = FindTarget(words[0]);
    EntityEventHandler* hub = target ? target->GetComponent<EntityEventHandler>() : nullptr;
    if (!hub) return void(Missing(line, "no object named '" + words[0] + "' to damage"));
    HitBox* box = d.box.empty() ? nullptr : FindHitBox(*target, d.box);
    if (!d.box.empty() && !box) return void(Missing(line, "'" + words[0] + "' has no hit box '" + d.box + "'"));
    const Vector3 point = box ? box->transform().position() : hub->transform().position();
    // The direction runs from the given point towards the hit: a hit at 0,0,5 with from=0,0,0
    // gives 0,0,1. Without from= both the direction and the value passed after it are zero.
    const Vector3 direction = d.from ? (point - *d.from).Normalized() : Vector3::Zero();
    HealthEventData data(d.delta, d.byPlayer ? Ref<EntityEventHandler>(LocalPlayer()) : nullptr, point, direction,
                         d.from ? 10.0f : 0.0f, d.type);
    if (box)
        box->ReceiveDamage(data);
    else
        HealthRelay::Deliver(*hub, hub->GetComponent<NetworkObject>(), data);
}

void RunRpc(const std::vector<std::string>& words, int line) {
    GameObject* target = FindTarget(words[0]);
    NetworkObject* identity = target ? target->GetComponent<NetworkObject>() : nullptr;
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view) return void(Missing(line, "no networked object named '" + words[0] + "'"));
    Net::Values args;
    for (std::size_t i = 3; i < words.size(); ++i) ParseRpcArg(words[i], args.emplace_back());
    // stoi throws on text that is no number; the check of the line has already limited this word
    // to 0 to 65535.
    const auto sender = static_cast<Net::ActorNumber>(std::stoi(words[2]));
    if (!view->InvokeRpc(words[1], args, Net::RpcInfo{sender, view->Id()}))
        Missing(line, "'" + words[0] + "' has no call '" + words[1] + "'");
}

} // namespace

bool ParseRpcArg(std::string_view word, Net::Value& out) {
    // The length is tested first, so word[1] exists; a bare "s:" passes and gives an empty text.
    if (word.size() < 2 || word[1] != ':') return false;
    const std::string_view body = word.substr(2);
    switch (word[0]) {
    // The braces are needed: without them the later case labels would jump past these initialised
    // variables.
    case 'i': {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
        if (error != std::errc{} || end != body.data() + body.size()) return false;
        out = Net::Value(value);
        return true;
    }
    case 'f':
        if (const auto f = Float(body, true)) return out = Net::Value(*f), true;
        return false;
    case 'b':
        if (body != "true" && body != "false") return false;
        out = Net::Value(body == "true");
        return true;
    case 'v':
        if (const auto v = Vec3(body, true)) return out = Net::Value(*v), true;
        return false;
    case 'q':
        if (const auto q = Floats(body, 4, true))
            return out = Net::Value(Quaternion((*q)[0], (*q)[1], (*q)[2], (*q)[3])), true;
        return false;
    // Everything after the first colon is kept, so "s:a:b" gives a:b.
    case 's': out = Net::Value(std::string(body)); return true;
    default: return false;
    }
}

bool IsCommand(std::string_view verb) { return verb == "damage" || verb == "rpc"; }

std::string CheckCommand(std::string_view verb, const std::vector<std::string>& words) {
    if (verb == "damage") {
        DamageLine unused;
        return ParseDamage(words, unused);
    }
    if (verb == "rpc") {
        if (words.size() < 3) return "rpc needs <target> <method> <sender> [args]";
        // Parsed as a signed int, so that -1 and 65536 are read as numbers and then refused by the
        // range test.
        int sender = 0;
        const auto [end, error] = std::from_chars(words[2].data(), words[2].data() + words[2].size(), sender);
        if (error != std::errc{} || end != words[2].data() + words[2].size() || sender < 0 || sender > 65535)
            return "the sender is not an actor number";
        Net::Value value;
        for (std::size_t i = 3; i < words.size(); ++i)
            if (!ParseRpcArg(words[i], value)) return "bad rpc argument '" + words[i] + "'";
        return "";
    }
    return "unknown line '" + std::string(verb) + "'";
}

void RunCommand(const std::string& verb, const std::vector<std::string>& words, int line) {
    if (verb == "damage")
        RunDamage(words, line);
    else if (verb == "rpc")
        RunRpc(words, line);
}

} // namespace Emberwild::Driver
