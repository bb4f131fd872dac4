// emberwild-admin: the operator's tool. Works on the store file directly and
// opens no network port.
#include "backend/admin/AdminCommands.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: emberwild-admin (--data DIR | --postgres URL) VERB [ARGS...]\n"
           "  --data DIR       the server's data folder (its SQLite store)\n"
           "  --postgres URL   the server's PostgreSQL store (the postgres_url setting)\n"
           "  --help       this text\n"
           "verbs:\n"
        << Backend::AdminVerbsHelp();
}

} // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string postgres;
    std::vector<std::string> verb;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (verb.empty() && arg == "--help") {
            PrintUsage(std::cout);
            return 0;
        }
        if (verb.empty() && (arg == "--data" || arg == "--postgres") && i + 1 < argc) {
            (arg == "--data" ? data : postgres) = argv[++i];
            continue;
        }
        verb.push_back(arg);
    }
    if (data.empty() == postgres.empty() || verb.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    // A mistyped folder must not silently become a new, empty store.
    if (!data.empty() && !std::filesystem::is_directory(data)) {
        std::cerr << "emberwild-admin: data folder " << data << " does not exist\n";
        return 1;
    }
    try {
        if (!postgres.empty()) {
            Backend::PostgresStore store(postgres);
            return Backend::RunAdminCommand(store, verb, std::cout, std::cerr);
        }
        Backend::SqliteStore store(Backend::SqliteStore::PathInDataFolder(data));
        return Backend::RunAdminCommand(store, verb, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "emberwild-admin: " << e.what() << "\n";
        return 1;
    }
}
