/*
 * Runs one operator command against the store: the first argument picks an entry from a table of
 * verbs, and the rest go to that entry's handler. The table also holds how many arguments each
 * verb takes, and the count is checked before the handler is called, which lets handlers index
 * their arguments directly. Results go to one stream and reasons for refusal to the other, and the
 * handler's return value becomes the exit code unchanged.
 */
#include "backend/admin/AdminCommands.h"

#include <charconv>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>

namespace Backend {
namespace {

using Args = std::vector<std::string>;

// The bounds are inclusive and count the arguments after the verb. A handler may read up to
// minArgs of them without checking, and must test for those beyond.
struct Verb {
    std::size_t minArgs;
    std::size_t maxArgs;
    std::function<int(BackendStore&, const Args&, std::ostream&, std::ostream&)> run;
};

// The whole text has to be one number above zero. "250" passes; "12x" stops early, "0" and "-5"
// fail the last test, and a number too large for 64 bits sets the error. Use out only when this
// returns true.
bool ParseAmount(const std::string& text, std::int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && out > 0;
}

// Returns an exit code, not a yes or no: 0 lets the caller go on, while 1 is passed straight back
// with the reason already printed.
int RequirePlayer(BackendStore& store, const std::string& id, std::ostream& err) {
    if (store.FindPlayer(id)) return 0;
    err << "no player with id " << id << "\n";
    return 1;
}

int GrantCurrency(BackendStore& store, const Args& a, std::ostream& out, std::ostream& err) {
    std::int64_t amount = 0;
    // The amount is checked before the player, so a malformed amount is reported as bad usage even
    // when the id is unknown too.
    if (!ParseAmount(a[2], amount)) {
        err << "AMOUNT must be a positive whole number\n";
        return 2;
    }
    if (int refused = RequirePlayer(store, a[0], err)) return refused;
    // Only an overflow becomes a refusal here. Other exceptions from the store pass on to the
    // caller of RunAdminCommand.
    try {
        out << a[1] << " = " << store.GrantCurrency(a[0], a[1], amount) << "\n";
    } catch (const std::overflow_error&) {
        err << "the balance would overflow; nothing granted\n";
        return 1;
    }
    return 0;
}

int SetReadOnlyData(BackendStore& store, const Args& a, std::ostream&, std::ostream& err) {
    if (int refused = RequirePlayer(store, a[0], err)) return refused;
    store.SetReadOnlyData(a[0], a[1], a[2]);
    return 0;
}

int GetTitleData(BackendStore& store, const Args& a, std::ostream& out, std::ostream& err) {
    // An empty key list stands for every key. A named key that is missing is refused with 1,
    // whereas listing an empty store prints nothing and returns 0.
    const auto data = store.GetTitleData(a.empty() ? Args{} : Args{a[0]});
    if (!a.empty()) {
        if (data.empty()) {
            err << "no title data under " << a[0] << "\n";
            return 1;
        }
        out << data.begin()->second << "\n";
        return 0;
    }
    for (const auto& [key, value] : data) out << key << " = " << value << "\n";
    return 0;
}

int ListPlayers(BackendStore& store, const Args&, std::ostream& out, std::ostream&) {
    for (const auto& player : store.ListPlayers()) {
        // A player without a display name shows "-", which keeps the columns in place. The
        // balances come last because their number varies from player to player.
        out << player.id << "\t" << player.customId << "\t" << player.displayName.value_or("-");
        for (const auto& [code, amount] : store.GetCurrencies(player.id)) out << "\t" << code << "=" << amount;
        out << "\n";
    }
    return 0;
}

int ListFeedback(BackendStore& store, const Args&, std::ostream& out, std::ostream&) {
    for (const auto& item : store.ListFeedback()) {
        out << item.id << "\t" << item.ts << "\t" << item.playerId << "\t" << (item.resolved ? "resolved" : "open")
            << "\tv" << item.version << "\t" << item.platform << "\t[" << item.category << "] " << item.nickname << ": "
            << item.message << "\n";
    }
    return 0;
}

// Built on the first call and then shared. RunAdminCommand calls this more than once and compares
// iterators, which is valid only because each call returns the same map.
const std::map<std::string, Verb>& Verbs() {
    static const std::map<std::string, Verb> verbs = {
        {"set-title-data",
         {2, 2,
          [](BackendStore& s, const Args& a, std::ostream&, std::ostream&) {
              s.SetTitleData(a[0], a[1]);
              return 0;
          }}},
        {"get-title-data", {0, 1, GetTitleData}},
        {"grant-currency", {3, 3, GrantCurrency}},
        {"set-read-only-data", {3, 3, SetReadOnlyData}},
        {"list-players", {0, 0, ListPlayers}},
        {"list-feedback", {0, 0, ListFeedback}},
    };
    return verbs;
}

} // namespace

// This text is kept by hand beside the table in Verbs, so a new or changed verb needs an edit in
// both. It is also printed after usage errors.
const char* AdminVerbsHelp() {
    return "  set-title-data KEY VALUE               set a title data value (e.g. version_android)\n"
           "  get-title-data [KEY]                   print one value, or every KEY = VALUE\n"
           "  grant-currency PLAYER_ID CODE AMOUNT   add AMOUNT (> 0) of currency CODE (e.g. GD)\n"
           "  set-read-only-data PLAYER_ID KEY VALUE set player data the player cannot write\n"
           "                                         (isModerator = true makes a moderator)\n"
           "  list-players                           id, custom id, display name, balances\n"
           "  list-feedback                          every feedback entry, oldest first: id, time, player,\n"
           "                                         state, version, platform, [category] nickname: message\n";
}

int RunAdminCommand(BackendStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must come first, since args[0] and the range starting at the second argument need at least
    // one element.
    if (args.empty()) {
        err << "no verb given; verbs:\n" << AdminVerbsHelp();
        return 2;
    }
    const auto it = Verbs().find(args[0]);
    const Args rest(args.begin() + 1, args.end());
    // The lookup result is tested before its bounds are read, as the end iterator has no entry.
    // "grant-currency ID GD" leaves two arguments where three are needed, so it is reported as
    // wrong arguments, not as an unknown verb.
    if (it == Verbs().end() || rest.size() < it->second.minArgs || rest.size() > it->second.maxArgs) {
        err << (it == Verbs().end() ? "unknown verb " : "wrong arguments for ") << args[0] << "; verbs:\n"
            << AdminVerbsHelp();
        return 2;
    }
    return it->second.run(store, rest, out, err);
}

} // namespace Backend
