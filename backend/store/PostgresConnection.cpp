/*
 * Owns the libpq handles, so that results, connections and open transactions are released on every
 * path, exceptions included. Exec and ExecScript wrap the raw result before checking its status
 * and turn a failed status into std::runtime_error. A transaction is only BEGIN, COMMIT and
 * ROLLBACK sent over the connection it borrows, so the connection must outlive it.
 */
#include "backend/store/PostgresConnection.h"

#include <libpq-fe.h>

#include <iostream>
#include <stdexcept>

namespace Backend {

PostgresResult::~PostgresResult() { PQclear(result_); }

int PostgresResult::Rows() const { return PQntuples(result_); }

bool PostgresResult::IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

std::string PostgresResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

// A SQL NULL reads as empty text, on which stoll throws std::invalid_argument, so check IsNull
// first for nullable columns.
std::int64_t PostgresResult::Int(int row, int column) const { return std::stoll(Text(row, column)); }

int PostgresResult::AffectedRows() const {
    // PQcmdTuples gives an empty string for commands that count no rows, such as BEGIN; that
    // becomes 0.
    const char* count = PQcmdTuples(result_);
    return count && *count ? std::stoi(count) : 0;
}

PostgresConnection::PostgresConnection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
        // libpq's message names host and reason, never the password.
        const std::string message = connection_ ? PQerrorMessage(connection_) : "out of memory";
        // A throwing constructor never reaches the destructor, so the handle is freed here, after
        // its message was copied.
        PQfinish(connection_);
        connection_ = nullptr;
        throw std::runtime_error("cannot connect to PostgreSQL: " + message);
    }
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

PostgresResult PostgresConnection::Exec(const char* sql, const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // These pointers borrow the text of params, which outlives the call; a null pointer is sent as
    // SQL NULL.
    for (const auto& param : params) values.push_back(param ? param->c_str() : nullptr);
    pg_result* raw =
        PQexecParams(connection_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    PostgresResult result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(std::string("store statement failed: ") +
                                 (raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_)));
    }
    return result;
}

void PostgresConnection::ExecScript(const char* sql) {
    // PQexec accepts several statements in one string, which PQexecParams does not, but it takes
    // no parameters.
    pg_result* raw = PQexec(connection_, sql);
    PostgresResult result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(std::string("store script failed: ") +
                                 (raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_)));
    }
}

PostgresTransaction::PostgresTransaction(PostgresConnection& connection) : connection_(connection) {
    connection_.Exec("BEGIN");
}

PostgresTransaction::~PostgresTransaction() {
    if (done_) return;
    // An exception leaving a destructor during unwinding would end the process, so a failed
    // rollback is only logged.
    try {
        connection_.Exec("ROLLBACK");
    } catch (const std::exception& e) {
        std::cerr << "[backend] error: rollback failed: " << e.what() << '\n';
    }
}

void PostgresTransaction::Commit() {
    connection_.Exec("COMMIT");
    // Set only after COMMIT went through; if it throws, the destructor still tries a rollback.
    done_ = true;
}

} // namespace Backend
