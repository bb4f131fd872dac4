/*
 * Turns the bench's command line into an Options and holds the usage text. Parse walks the
 * arguments once and writes each value straight into the caller's Options, so a flag not given
 * keeps its default and a repeated one takes its last value. Limits that concern the whole set are
 * checked after the walk. On failure the Options may already be partly changed, so use it only
 * when Parse returns true.
 */
#include "RelayBenchOptions.h"

#include <cstdlib>

namespace RelayBench {

const char* const kUsage =
    "usage: emberwild-relay-bench --server HOST:PORT [--rooms R] [--clients-per-room N] [--rate HZ|max]\n"
    "                             [--payload BYTES] [--seconds S] [--window W] [--threads T]\n"
    "                             [--secret SECRET --app-id ID] [--baseline [--same-bytes]]\n"
    "                             [--attack [--attack-kinds K,K] [--server-pid PID] [--server-log FILE]]\n"
    "Joins N clients to each of R rooms; each sends RPCs to the others at HZ (or, with max, keeps W\n"
    "messages in flight) and the driver prints one JSON line of totals and one-way latency.\n"
    "The server must allow the rate (rpc_rate/rpc_burst in its config for --rate max).\n"
    "--first-room F names the rooms from bench-room-F on (several drivers, one server);\n"
    "--start-at T (unix seconds) holds the sending until then, so such drivers start together.\n"
    "--threads 0 (the default) gives every client its own thread; T > 0 shares T threads among them.\n"
    "--baseline runs the same load through a bare ENet relay in this process (no --server needed);\n"
    "--same-bytes pads its messages to the length of the real relayed call.\n"
    "--attack runs the load alone, then as long again with one flooder per attack kind alongside,\n"
    "and prints both phases, the server's peak memory (--server-pid) and log growth (--server-log).\n";

namespace {
// strtod leaves end at the first character it could not use, so asking for the terminator there
// rejects trailing text: "2.5" passes, "30x" does not.
bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0';
}
} // namespace

// error must come in empty: nothing here clears it, and the final result is read from it.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    bool haveServer = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Switches take no value, so they are handled before the next argument is consumed. The
        // conditional yields the member itself, not a copy, so one assignment sets whichever
        // matched.
        if (flag == "--baseline" || flag == "--attack" || flag == "--same-bytes") {
            (flag == "--baseline" ? o.baseline : flag == "--attack" ? o.attack : o.sameBytes) = true;
            continue;
        }
        // A flag in last place stops here, because argv[argc] is null and must not reach the
        // string conversions below.
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        // Filled by Number midway down the chain. Branches that take text, --rate max among them,
        // must stay above that test or it would reject their values. Below it counts are cut to
        // int (--rooms 2.9 gives 2), while rate, seconds and start-at keep their fraction.
        double n = 0;
        if (flag == "--server") {
            haveServer = Net::ClientSettings::ParseEndpoint(value, o.server);
            if (!haveServer) {
                error = "bad --server, expected HOST:PORT";
                return false;
            }
        } else if (flag == "--rate" && std::string(value) == "max")
            o.rate = 0;
        else if (flag == "--secret")
            o.secret = value;
        else if (flag == "--app-id")
            o.applicationId = value;
        else if (flag == "--server-log")
            o.serverLog = value;
        else if (flag == "--attack-kinds")
            o.attackKinds = value;
        else if (!Number(value, n) || n < 0) {
            error = "bad value for " + flag;
            return false;
        } else if (flag == "--rooms")
            o.rooms = static_cast<int>(n);
        else if (flag == "--first-room")
            o.firstRoom = static_cast<int>(n);
        else if (flag == "--clients-per-room")
            o.clientsPerRoom = static_cast<int>(n);
        else if (flag == "--rate")
            o.rate = n;
        else if (flag == "--payload")
            o.payload = static_cast<int>(n);
        else if (flag == "--seconds")
            o.seconds = n;
        else if (flag == "--start-at")
            o.startAt = n;
        else if (flag == "--window")
            o.window = static_cast<int>(n);
        else if (flag == "--threads")
            o.threads = static_cast<int>(n);
        else if (flag == "--server-pid")
            o.serverPid = static_cast<int>(n);
        else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    // Waits for the end of the walk because --baseline, which lifts the need for a server, may
    // come last.
    if (!haveServer && !o.baseline)
        error = "--server is required";
    else if (o.rooms < 1 || o.clientsPerRoom < 2 || o.threads < 0 || o.window < 1 || o.seconds <= 0)
        error = "need rooms >= 1, clients-per-room >= 2, threads >= 0, window >= 1, seconds > 0";
    return error.empty();
}

} // namespace RelayBench
