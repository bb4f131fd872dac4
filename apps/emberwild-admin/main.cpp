// emberwild-admin: the operator's tool. Works on the store file directly and
// opens no network port.
#include "apps/common/CommandLine.h"
#include "backend/admin/AdminCommands.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteBackup.h"
#include "backend/store/SqliteStore.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

Emberwild::Apps::CommandLine MakeCommandLine() {
    // One option table serves all verbs: --out and --from are parsed whatever the verb is, but
    // main hands them on only for backup and restore.
    return Emberwild::Apps::CommandLine(
        "emberwild-admin", "(--data DIR | --postgres URL) [--] VERB [ARGS...]",
        {{"data", "DIR", "the server's data folder (its SQLite store)"},
         {"postgres", "URL", "the server's PostgreSQL store (the postgres_url setting)"},
         {"out", "FILE", "backup: the file to write"},
         {"from", "FILE", "restore: the backup to put back"}},
        std::string("verbs:\n") + Backend::AdminVerbsHelp() +
            "  backup --out FILE                      a consistent copy of the SQLite store, also while the\n"
            "                                         server runs\n"
            "  restore --from FILE (or restore FILE)  puts a backup back (stop the server first); a file\n"
            "                                         failing SQLite's integrity check is refused\n"
            "backup and restore may also come first: emberwild-admin backup --data DIR --out FILE\n"
            "(PostgreSQL stores are backed up with pg_dump; see the README)\n");
}

// backup and restore work on the store's file, not through the store.
int RunFileCommand(const std::string& data, const std::vector<std::string>& verb, const std::string* out,
                   const std::string* from) {
    // main lets through exactly one of --data and --postgres, so an empty folder here means that
    // the PostgreSQL store was chosen.
    if (data.empty()) {
        std::cerr << "emberwild-admin: " << verb[0] << " works on a SQLite store (--data); use pg_dump and "
                  << "pg_restore for PostgreSQL\n";
        return 1;
    }
    const std::string store = Backend::SqliteStore::PathInDataFolder(data);
    if (verb[0] == "backup") {
        // The verb itself is the first element, so a size of 1 means that no further arguments
        // followed it.
        if (!out || verb.size() != 1) {
            std::cerr << "emberwild-admin: backup needs --out FILE\n";
            return 2;
        }
        Backend::SqliteBackup::Take(store, *out);
        std::cout << "backed up " << store << " to " << *out << "\n";
        return 0;
    }
    // The backup is named either by --from or by one argument. The first test is true when both or
    // neither are there; the second catches extra words, as with --from and three elements, where
    // the first test is false.
    if ((from != nullptr) == (verb.size() == 2) || verb.size() > 2) {
        std::cerr << "emberwild-admin: restore needs the backup: --from FILE\n";
        return 2;
    }
    const std::string& backup = from ? *from : verb[1];
    // Asked before the restore, since afterwards a store file is there in either case and the
    // message could no longer tell whether there was a previous one.
    const bool hadStore = std::filesystem::exists(store);
    Backend::SqliteBackup::Restore(backup, store);
    std::cout << "restored " << backup << " to " << store
              << (hadStore ? " (the previous store is " + store + ".before-restore)" : std::string()) << "\n";
    return 0;
}

// "backup --data DIR --out FILE" reads as the other verbs do, with the
// verb after the options.
std::vector<char*> VerbLast(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    if (argc > 1 && (std::string(argv[1]) == "backup" || std::string(argv[1]) == "restore")) {
        // CommandLine stops at the first argument that is not an option, so a leading verb would
        // hide the options behind it. The rotation turns "backup --data d --out f" into "--data d
        // --out f backup"; the program name stays in front, and only the copied pointers move, not
        // argv itself.
        std::rotate(args.begin() + 1, args.begin() + 2, args.end());
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = VerbLast(argc, argv);
    auto line = MakeCommandLine();
    if (const auto exit = line.Parse(argc, args.data())) return *exit;
    // An absent option becomes an empty string here, so from now on "not given" and "given as
    // empty" are treated alike.
    const std::string data = line.Value("data") ? *line.Value("data") : "";
    const std::string postgres = line.Value("postgres") ? *line.Value("postgres") : "";
    const std::vector<std::string>& verb = line.Rest();
    // The two are equally empty when both are missing or both are given, and either case is
    // refused.
    if (data.empty() == postgres.empty()) return line.UsageError("give exactly one of --data DIR and --postgres URL");
    if (verb.empty()) return line.UsageError("no verb given");
    // A mistyped folder must not silently become a new, empty store.
    if (!data.empty() && !std::filesystem::is_directory(data)) {
        std::cerr << "emberwild-admin: data folder " << data << " does not exist\n";
        return 1;
    }
    try {
        // Decided before any store object is built, so this process does not hold the database
        // open through a store while its file is copied or replaced.
        if (verb[0] == "backup" || verb[0] == "restore") {
            return RunFileCommand(data, verb, line.Value("out"), line.Value("from"));
        }
        if (!postgres.empty()) {
            Backend::PostgresStore store(postgres);
            return Backend::RunAdminCommand(store, verb, std::cout, std::cerr);
        }
        Backend::SqliteStore store(Backend::SqliteStore::PathInDataFolder(data));
        return Backend::RunAdminCommand(store, verb, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Failures thrown while a store is opened or a verb runs end here with exit code 1, apart
        // from the 2 of a usage error.
        std::cerr << "emberwild-admin: " << e.what() << "\n";
        return 1;
    }
}
