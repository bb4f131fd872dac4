// emberwild-admin: the operator's tool. Works on the store file directly and
// opens no network port.
#include "backend/admin/AdminCommands.h"
#include "backend/store/SqliteStore.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: emberwild-admin --data DIR VERB [ARGS...]\n"
         "  --data DIR   the server's data folder\n"
         "  --help       this text\n"
         "verbs:\n"
      << Backend::AdminVerbsHelp();
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::vector<std::string> verb;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (verb.empty() && arg == "--help") {
      PrintUsage(std::cout);
      return 0;
    }
    if (verb.empty() && arg == "--data" && i + 1 < argc) {
      data = argv[++i];
      continue;
    }
    verb.push_back(arg);
  }
  if (data.empty() || verb.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  // A mistyped folder must not silently become a new, empty store.
  if (!std::filesystem::is_directory(data)) {
    std::cerr << "emberwild-admin: data folder " << data << " does not exist\n";
    return 1;
  }
  try {
    Backend::SqliteStore store(Backend::SqliteStore::PathInDataFolder(data));
    return Backend::RunAdminCommand(store, verb, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "emberwild-admin: " << e.what() << "\n";
    return 1;
  }
}
