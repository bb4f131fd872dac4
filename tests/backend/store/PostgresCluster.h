#pragma once

#include <filesystem>
#include <string>

namespace Backend::Testing {

// A private PostgreSQL server for one test process: its own data folder and
// a Unix socket in a temp folder (no TCP port), stopped and removed at the
// end. Under root it runs as the "postgres" user, as the server demands.
class PostgresCluster {
public:
    PostgresCluster(); // throws std::runtime_error with the reason
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A connection URL to a fresh, empty database.
    std::string NewDatabase();

private:
    std::filesystem::path folder_;
    std::filesystem::path binaries_;
    int databases_ = 0;
};

} // namespace Backend::Testing
