// emberwild-admin: the operator's tool. Works on the store file directly and
// opens no network port.
#include "apps/common/CommandLine.h"
#include "backend/admin/AdminCommands.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

Emberwild::Apps::CommandLine MakeCommandLine() {
    return Emberwild::Apps::CommandLine(
        "emberwild-admin", "(--data DIR | --postgres URL) [--] VERB [ARGS...]",
        {{"data", "DIR", "the server's data folder (its SQLite store)"},
         {"postgres", "URL", "the server's PostgreSQL store (the postgres_url setting)"}},
        std::string("verbs:\n") + Backend::AdminVerbsHelp());
}

} // namespace

int main(int argc, char** argv) {
    auto line = MakeCommandLine();
    if (const auto exit = line.Parse(argc, argv)) return *exit;
    const std::string data = line.Value("data") ? *line.Value("data") : "";
    const std::string postgres = line.Value("postgres") ? *line.Value("postgres") : "";
    const std::vector<std::string>& verb = line.Rest();
    if (data.empty() == postgres.empty()) return line.UsageError("give exactly one of --data DIR and --postgres URL");
    if (verb.empty()) return line.UsageError("no verb given");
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
