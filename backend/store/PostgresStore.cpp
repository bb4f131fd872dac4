/*
 * Keeps accounts, sessions, balances, key-value data and feedback in PostgreSQL over a single
 * connection. The constructor brings the schema up to date before other calls can arrive; after
 * that each public method takes mutex_ before touching the connection, because statements from two
 * threads must not mix inside one transaction. The mutex only orders threads of this process.
 * Against other servers on the same database the code relies on single statements, ON CONFLICT
 * clauses, row locks and the advisory lock. A failed statement throws, and an open transaction
 * then rolls back as it goes out of scope.
 */
#include "backend/store/PostgresStore.h"

#include "backend/store/StoreValues.h"

#include "backend/auth/Crypto.h"

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace Backend {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Step n turns version n into n + 1. Append, never edit.
constexpr std::array<const char*, 1> kSteps = {
    R"sql(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  custom_id TEXT NOT NULL UNIQUE,
  display_name TEXT,
  created_at BIGINT NOT NULL);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires_at BIGINT NOT NULL);
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
CREATE TABLE currencies (
  player_id TEXT NOT NULL REFERENCES players(id),
  code TEXT NOT NULL,
  amount BIGINT NOT NULL CHECK (amount >= 0),
  PRIMARY KEY (player_id, code));
CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE read_only_data (
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key));
CREATE TABLE feedback (
  seq BIGSERIAL PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL,
  nickname TEXT NOT NULL,
  category TEXT NOT NULL,
  message TEXT NOT NULL,
  version TEXT NOT NULL,
  platform TEXT NOT NULL,
  device TEXT NOT NULL,
  ts TEXT NOT NULL,
  resolved BOOLEAN NOT NULL DEFAULT FALSE);
)sql",
};

// ReadPlayer reads these columns by position, so change both together. The trailing space lets
// callers append WHERE or ORDER BY directly.
constexpr const char* kPlayerColumns = "SELECT id, custom_id, display_name, created_at FROM players ";

PlayerRecord ReadPlayer(const PostgresResult& r, int row) {
    return PlayerRecord{r.Text(row, 0), r.Text(row, 1),
                        r.IsNull(row, 2) ? std::nullopt : std::optional<std::string>(r.Text(row, 2)), r.Int(row, 3)};
}

// Expects key in column 0 and value in column 1. The query fetches every pair and the choice of
// keys is made here, so the cost follows the number of stored rows rather than the number of keys
// asked for.
StringMap ReadPairs(const PostgresResult& r, const std::vector<std::string>& keys) {
    StringMap all;
    for (int row = 0; row < r.Rows(); ++row) all.emplace(r.Text(row, 0), r.Text(row, 1));
    if (keys.empty()) return all;
    StringMap picked;
    for (const auto& key : keys) {
        if (auto it = all.find(key); it != all.end()) picked.insert(*it);
    }
    return picked;
}

std::string Number(std::int64_t value) { return std::to_string(value); }

} // namespace

PostgresStore::PostgresStore(const std::string& url) : connection_(url) { Migrate(); }

// Runs entirely in one transaction. PostgreSQL rolls back CREATE TABLE too, so a failing step
// leaves neither half a schema nor a raised version number. The advisory lock belongs to the
// transaction and is released when it ends, and a server that waited for it then reads the version
// the previous one committed.
void PostgresStore::Migrate() {
    PostgresTransaction transaction(connection_);
    // Servers starting together against one database migrate one at a time.
    connection_.Exec("SELECT pg_advisory_xact_lock(7100431)");
    connection_.Exec("CREATE TABLE IF NOT EXISTS backend_schema (version INTEGER NOT NULL)");
    const auto current = connection_.Exec("SELECT version FROM backend_schema");
    int version = current.Rows() > 0 ? static_cast<int>(current.Int(0, 0)) : 0;
    // The UPDATE at the end needs a row to change, so a new database gets one with version 0.
    if (current.Rows() == 0) connection_.Exec("INSERT INTO backend_schema (version) VALUES (0)");
    // A database migrated by a newer build is refused before anything is changed in it.
    if (version > static_cast<int>(kSteps.size())) {
        throw std::runtime_error("store schema version " + std::to_string(version) +
                                 " is newer than this build understands");
    }
    // With one step, a new database starts at version 0, runs kSteps[0] and stores 1; on the next
    // start version is already 1 and no step runs.
    for (; version < static_cast<int>(kSteps.size()); ++version) {
        connection_.ExecScript(kSteps[static_cast<std::size_t>(version)]);
    }
    connection_.Exec("UPDATE backend_schema SET version = $1", {std::to_string(version)});
    transaction.Commit();
}

// The caller must already hold mutex_; it is not recursive, so locking here again would hang. The
// SQL must select kPlayerColumns and take exactly one parameter.
std::optional<PlayerRecord> PostgresStore::FindPlayerBy(const char* sql, const std::string& value) {
    const auto r = connection_.Exec(sql, {value});
    if (r.Rows() == 0) return std::nullopt;
    return ReadPlayer(r, 0);
}

std::optional<LoginOutcome> PostgresStore::LoginCustomId(const std::string& customId, bool createAccount) {
    static const std::string byCustomId = std::string(kPlayerColumns) + "WHERE custom_id = $1";
    Lock lock(mutex_);
    // Returning players are answered by this one read, without opening a transaction; the false
    // says that no account was created.
    if (auto existing = FindPlayerBy(byCustomId.c_str(), customId)) return LoginOutcome{*existing, false};
    if (!createAccount) return std::nullopt;
    // Declared after the lock, so on an exception the rollback is sent while mutex_ is still held.
    PostgresTransaction transaction(connection_);
    PlayerRecord player{StoreValues::NewId(), customId, std::nullopt, StoreValues::NowSeconds()};
    // Another server may create the same account at the same moment.
    const auto inserted =
        connection_.Exec("INSERT INTO players (id, custom_id, display_name, created_at) VALUES ($1, $2, NULL, $3) "
                         "ON CONFLICT (custom_id) DO NOTHING RETURNING id",
                         {player.id, player.customId, Number(player.createdAt)});
    // No returned id means the custom id was taken since the lookup above. The other server's row
    // is committed by then, so it is read back and reported as an existing account, and the id
    // generated here is dropped.
    if (inserted.Rows() == 0) {
        transaction.Commit();
        return LoginOutcome{*FindPlayerBy(byCustomId.c_str(), customId), false};
    }
    // In the same transaction as the player, so a new account never appears without its GD row.
    connection_.Exec("INSERT INTO currencies (player_id, code, amount) VALUES ($1, 'GD', 0)", {player.id});
    transaction.Commit();
    return LoginOutcome{player, true};
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& playerId) {
    static const std::string byId = std::string(kPlayerColumns) + "WHERE id = $1";
    Lock lock(mutex_);
    return FindPlayerBy(byId.c_str(), playerId);
}

std::vector<PlayerRecord> PostgresStore::ListPlayers() {
    // created_at counts whole seconds, so id breaks ties and keeps the order stable between calls.
    static const std::string all = std::string(kPlayerColumns) + "ORDER BY created_at, id";
    Lock lock(mutex_);
    const auto r = connection_.Exec(all.c_str());
    std::vector<PlayerRecord> players;
    for (int row = 0; row < r.Rows(); ++row) players.push_back(ReadPlayer(r, row));
    return players;
}

void PostgresStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    Lock lock(mutex_);
    // An unknown player id matches no row, and the call returns without an error.
    connection_.Exec("UPDATE players SET display_name = $1 WHERE id = $2", {displayName, playerId});
}

void PostgresStore::CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expiresAt) {
    Lock lock(mutex_);
    // Clears expired sessions on the first call after a start and on every 256th after it (calls
    // 1, 257, 513), which spreads the cost of the DELETE over many logins.
    if (sessionsCreated_++ % 256 == 0) {
        connection_.Exec("DELETE FROM sessions WHERE expires_at <= $1", {Number(StoreValues::NowSeconds())});
    }
    // Parameters travel as zero-terminated text, which raw hash bytes could break, hence the hex
    // form. SessionPlayer must encode the hash the same way to find the row. The foreign key makes
    // this throw for an unknown player.
    connection_.Exec("INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES ($1, $2, $3)",
                     {ToHex(ticketHash), playerId, Number(expiresAt)});
}

std::optional<std::string> PostgresStore::SessionPlayer(const std::string& ticketHash, std::int64_t now) {
    Lock lock(mutex_);
    // Expiry is checked here as well, since expired rows can stay until the next clearing. A
    // session whose expires_at equals now has already ended.
    const auto r = connection_.Exec("SELECT player_id FROM sessions WHERE ticket_hash = $1 AND expires_at > $2",
                                    {ToHex(ticketHash), Number(now)});
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
}

Currencies PostgresStore::GetCurrencies(const std::string& playerId) {
    Lock lock(mutex_);
    const auto r = connection_.Exec("SELECT code, amount FROM currencies WHERE player_id = $1", {playerId});
    // GD is present in the result even when the player has no such row; a stored amount overwrites
    // the 0.
    Currencies currencies{{"GD", 0}};
    for (int row = 0; row < r.Rows(); ++row) currencies[r.Text(row, 0)] = r.Int(row, 1);
    return currencies;
}

SubtractOutcome PostgresStore::SubtractCurrency(const std::string& playerId, const std::string& code,
                                                std::int64_t amount) {
    Lock lock(mutex_);
    // Zero or negative amounts skip the UPDATE, so a negative one cannot raise the balance; they
    // end as InsufficientFunds. With a balance of 50, subtracting 30 gives Done and 20, and
    // subtracting 30 again gives InsufficientFunds and 20.
    if (amount > 0) {
        // One statement: the check and the change cannot be separated by another server.
        const auto updated = connection_.Exec(
            "UPDATE currencies SET amount = amount - $1 WHERE player_id = $2 AND code = $3 AND amount >= $1 "
            "RETURNING amount",
            {Number(amount), playerId, code});
        if (updated.Rows() > 0) return SubtractOutcome{SubtractStatus::Done, updated.Int(0, 0)};
    }
    // The UPDATE matched nothing: either the balance is too small or the row does not exist, which
    // counts as 0. This read only supplies the balance to report.
    const auto r =
        connection_.Exec("SELECT amount FROM currencies WHERE player_id = $1 AND code = $2", {playerId, code});
    return SubtractOutcome{SubtractStatus::InsufficientFunds, r.Rows() > 0 ? r.Int(0, 0) : 0};
}

std::int64_t PostgresStore::GrantCurrency(const std::string& playerId, const std::string& code, std::int64_t amount) {
    if (amount <= 0) throw std::invalid_argument("grant amount must be positive");
    Lock lock(mutex_);
    PostgresTransaction transaction(connection_);
    // FOR UPDATE keeps an existing row locked until the transaction ends, so another server cannot
    // change the balance between this read and the write below.
    const auto r = connection_.Exec("SELECT amount FROM currencies WHERE player_id = $1 AND code = $2 FOR UPDATE",
                                    {playerId, code});
    const std::int64_t balance = r.Rows() > 0 ? r.Int(0, 0) : 0;
    // Compared by subtraction because balance + amount could itself overflow. With a balance of
    // max - 5 and an amount of 10, the limit is max - 10, so it throws and the transaction rolls
    // back.
    if (balance > std::numeric_limits<std::int64_t>::max() - amount)
        throw std::overflow_error("balance would overflow");
    // Writes the new total, not the increment, and creates the row on the first grant of a
    // currency.
    connection_.Exec("INSERT INTO currencies (player_id, code, amount) VALUES ($1, $2, $3) "
                     "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount",
                     {playerId, code, Number(balance + amount)});
    transaction.Commit();
    return balance + amount;
}

StringMap PostgresStore::GetTitleData(const std::vector<std::string>& keys) {
    Lock lock(mutex_);
    return ReadPairs(connection_.Exec("SELECT key, value FROM title_data"), keys);
}

void PostgresStore::SetTitleData(const std::string& key, const std::string& value) {
    Lock lock(mutex_);
    connection_.Exec(
        "INSERT INTO title_data (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        {key, value});
}

StringMap PostgresStore::GetReadOnlyData(const std::string& playerId, const std::vector<std::string>& keys) {
    Lock lock(mutex_);
    return ReadPairs(connection_.Exec("SELECT key, value FROM read_only_data WHERE player_id = $1", {playerId}), keys);
}

void PostgresStore::SetReadOnlyData(const std::string& playerId, const std::string& key, const std::string& value) {
    Lock lock(mutex_);
    // Replaces an existing value. The foreign key makes this throw when the player does not exist.
    connection_.Exec("INSERT INTO read_only_data (player_id, key, value) VALUES ($1, $2, $3) "
                     "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value",
                     {playerId, key, value});
}

FeedbackRecord PostgresStore::AddFeedback(FeedbackRecord record) {
    // The caller's id, ts and resolved are overwritten. This touches only the by-value record, so
    // it needs no lock.
    record.id = StoreValues::NewId();
    record.ts = StoreValues::UtcTimestamp();
    record.resolved = false;
    Lock lock(mutex_);
    // resolved is left to its column default, FALSE, which matches the returned record. player_id
    // has no foreign key in this table, so feedback from an unknown player is accepted.
    connection_.Exec("INSERT INTO feedback (id, player_id, nickname, category, message, version, platform, device, ts) "
                     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     {record.id, record.playerId, record.nickname, record.category, record.message, record.version,
                      record.platform, record.device, record.ts});
    return record;
}

std::vector<FeedbackRecord> PostgresStore::ListFeedback() {
    Lock lock(mutex_);
    // The fields are filled by position below, so the column order must match FeedbackRecord. seq
    // gives the order of insertion, which the ids do not.
    const auto r =
        connection_.Exec("SELECT id, player_id, nickname, category, message, version, platform, device, ts, resolved "
                         "FROM feedback ORDER BY seq");
    std::vector<FeedbackRecord> items;
    for (int row = 0; row < r.Rows(); ++row) {
        // PostgreSQL sends a boolean in text form as "t" or "f".
        items.push_back(FeedbackRecord{r.Text(row, 0), r.Text(row, 1), r.Text(row, 2), r.Text(row, 3), r.Text(row, 4),
                                       r.Text(row, 5), r.Text(row, 6), r.Text(row, 7), r.Text(row, 8),
                                       r.Text(row, 9) == "t"});
    }
    return items;
}

bool PostgresStore::ResolveFeedback(const std::string& id) {
    Lock lock(mutex_);
    // PostgreSQL counts matched rows, changed or not, so resolving an entry a second time still
    // returns true.
    return connection_.Exec("UPDATE feedback SET resolved = TRUE WHERE id = $1", {id}).AffectedRows() > 0;
}

bool PostgresStore::DeleteFeedback(const std::string& id) {
    Lock lock(mutex_);
    // Deleting the same id twice returns true, then false.
    return connection_.Exec("DELETE FROM feedback WHERE id = $1", {id}).AffectedRows() > 0;
}

void PostgresStore::Ping() {
    Lock lock(mutex_);
    // Reads a real table, so a missing schema fails the check as well as a lost connection; an
    // empty table still passes. It waits for mutex_ like any other call.
    connection_.Exec("SELECT 1 FROM players LIMIT 1");
}

} // namespace Backend
