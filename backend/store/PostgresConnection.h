#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace Backend {

// A query result; rows and columns from 0. Text values only.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result) : result_(result) {}
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;

    int Rows() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    int AffectedRows() const;

private:
    pg_result* result_;
};

using PgParam = std::optional<std::string>; // none: SQL NULL

// One libpq connection. Values always travel as parameters ($1, $2, ...),
// never inside the SQL text. Throws std::runtime_error on failure.
class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    PostgresResult Exec(const char* sql, const std::vector<PgParam>& params = {});
    // Several statements at once; for the fixed schema text only.
    void ExecScript(const char* sql);

private:
    pg_conn* connection_ = nullptr;
};

// BEGIN on construction, ROLLBACK unless Commit() was called.
class PostgresTransaction {
public:
    explicit PostgresTransaction(PostgresConnection& connection);
    ~PostgresTransaction();
    PostgresTransaction(const PostgresTransaction&) = delete;
    PostgresTransaction& operator=(const PostgresTransaction&) = delete;
    void Commit();

private:
    PostgresConnection& connection_;
    bool done_ = false;
};

} // namespace Backend
