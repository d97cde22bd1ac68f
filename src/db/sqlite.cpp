/*
 * Runs SQL over cached statements and turns SQLite's status codes into results.
 * `Connection::prepare` lends a statement to a `Query`, which binds, steps and, when destroyed,
 * hands it back to its cache slot. A `Row` reads the statement's current row and remembers its
 * first unreadable column, which the readers of `Query` check after each record. A `Transaction`
 * counts itself on its connection, which is how `begin` chooses between a real transaction and a
 * savepoint.
 */
#include "db/sqlite.h"

#include <sqlite3.h>

#include <thread>
#include <utility>

#include "base/text.h"

namespace kinfolio::db {
namespace {

constexpr int kSavepointMemory = 1 << 20;
// 5000 ms / 5 ms = 1000 tries.
constexpr int kLockAttempts = std::chrono::seconds(5) / kLockRetry;

// SQLite's own waiting backs off to a try every 100 ms, and a long run of writes would have to
// stand aside that long between its batches for a waiting process to see the lock free.
int wait_for_lock(void* /*unused*/, int attempts) {
  // Zero tells SQLite to give up, and the statement fails as busy; any other value makes it try
  // again. `attempts` starts at 0 for each lock, so there are 1000 sleeps before the end.
  if (attempts >= kLockAttempts) return 0;
  std::this_thread::sleep_for(kLockRetry);
  return 1;
}

// SQLite keeps only the message of the latest call on the handle, so this has to run before any
// other call on it.
Error last_error(sqlite3* handle) { return {.message = sqlite3_errmsg(handle)}; }

std::string_view type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// SQLite gives a null pointer for a blob of length zero. The pointer is fetched before the length,
// the order in which SQLite guarantees that both agree.
std::string_view column_bytes(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return {bytes != nullptr ? bytes : "",
          static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

bool Row::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view Row::text_view(int column) {
  // The type is checked first because `sqlite3_column_text` would quietly convert a number to
  // text.
  if (!expect(column, SQLITE_TEXT)) return "";
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const std::string_view value(bytes,
                               static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
  if (text::is_valid_utf8(value)) return value;
  reject(column, "Invalid UTF-8");
  return "";
}

std::optional<std::string> Row::optional_text(int column) {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

std::optional<std::string_view> Row::optional_blob(int column) {
  if (is_null(column) || !expect(column, SQLITE_BLOB)) return std::nullopt;
  return column_bytes(statement_, column);
}

int64_t Row::int64(int column) {
  return expect(column, SQLITE_INTEGER) ? sqlite3_column_int64(statement_, column) : 0;
}

int32_t Row::int32(int column) {
  const int64_t value = int64(column);
  // 3000000000 is rejected here, for example. The cast below still yields some number, but the row
  // is already marked as unreadable.
  if (!std::in_range<int32_t>(value)) reject(column, "Integer out of range");
  return static_cast<int32_t>(value);
}

Uuid Row::uuid(int column) {
  const std::optional<Uuid> id = Uuid::parse(text_view(column));
  if (!id) reject(column, "Invalid UUID");
  return id.value_or(Uuid{});
}

// Only text falls back to the current time. NULL or a number also marks the row as unreadable,
// through `text_view`.
Timestamp Row::time(int column) {
  const std::optional<Timestamp> parsed = Timestamp::parse(text_view(column));
  return parsed ? *parsed : Timestamp::now();
}

std::optional<Timestamp> Row::optional_time(int column) {
  if (is_null(column)) return std::nullopt;
  return Timestamp::parse(text_view(column));
}

bool Row::expect(int column, int type) {
  const int actual = sqlite3_column_type(statement_, column);
  if (actual != type) reject(column, fmt::format("Invalid type {}", type_name(actual)));
  return actual == type;
}

void Row::reject(int column, std::string_view problem) {
  // The first problem is kept, since later ones may only follow from it, as when `uuid` tries to
  // parse the empty text left by a wrong type.
  if (error_) return;
  error_ = Error{
      .message = fmt::format("{} in column {}", problem, sqlite3_column_name(statement_, column))};
}

Query::Query(sqlite3_stmt* statement, sqlite3_stmt** cache_slot, std::optional<Error> error)
    : statement_(statement), cache_slot_(cache_slot), error_(std::move(error)) {}

// The other query loses its statement, so that only one destructor hands it back.
Query::Query(Query&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      cache_slot_(other.cache_slot_),
      error_(std::move(other.error_)),
      bound_(other.bound_) {}

Query::~Query() {
  if (statement_ == nullptr) return;
  // A statement that is not reset can hold its lock and cannot be bound again. Clearing the
  // bindings frees the copied texts and keeps old values out of the next use.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  // The slot is taken when the same query ran inside this one.
  sqlite3_finalize(std::exchange(*cache_slot_, statement_));
}

// SQLITE_TRANSIENT makes SQLite copy the text, which temporaries such as `id.to_string()` need, as
// they are gone before the statement runs.
Query& Query::bind(std::string_view text) {
  if (error_) return *this;
  // A null pointer would bind NULL and not the empty text.
  return check_bind(sqlite3_bind_text64(statement_, ++bound_, text.empty() ? "" : text.data(),
                                        text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Query& Query::bind(int64_t number) {
  return error_ ? *this : check_bind(sqlite3_bind_int64(statement_, ++bound_, number));
}

Query& Query::bind(std::nullopt_t) {
  return error_ ? *this : check_bind(sqlite3_bind_null(statement_, ++bound_));
}

Query& Query::check_bind(int status) {
  // After a failure the other `bind` calls do nothing, so the first error is the one reported.
  if (status != SQLITE_OK) error_ = Error{.message = sqlite3_errstr(status)};
  return *this;
}

Result<void> Query::prepared() const {
  if (error_) return fail(*error_);
  return {};
}

Result<std::optional<Row>> Query::next() {
  if (error_) return fail(*error_);
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return Row(statement_);
    case SQLITE_DONE: return std::nullopt;
    default: return fail(last_error(sqlite3_db_handle(statement_)));
  }
}

Result<size_t> Query::run() {
  TRY(each([](Row&) {}));
  // SQLite counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by
  // triggers or foreign keys. After any other statement this is a leftover number.
  return static_cast<size_t>(sqlite3_changes(sqlite3_db_handle(statement_)));
}

Result<int64_t> Query::integer() {
  return TRY(first([](Row& row) { return row.int64(0); })).value_or(0);
}

Transaction::Transaction(Connection& connection, bool is_nested)
    : connection_(&connection), is_nested_(is_nested) {
  ++connection_->open_transactions_;
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), is_nested_(other.is_nested_) {}

Transaction::~Transaction() {
  // Null after a commit or a move, when there is nothing left to undo.
  if (connection_ == nullptr) return;
  --connection_->open_transactions_;
  // This fails only when SQLite has rolled everything back by itself.
  ignore_failure(
      connection_->execute_script(is_nested_ ? "ROLLBACK TO step; RELEASE step" : "ROLLBACK"));
}

Result<void> Transaction::commit() {
  // If this fails, `connection_` is still set, and the destructor rolls back and lowers the count.
  TRY(connection_->execute(is_nested_ ? "RELEASE step" : "COMMIT"));
  --std::exchange(connection_, nullptr)->open_transactions_;
  return {};
}

Result<Connection> Connection::open(const std::filesystem::path& file, Access access) {
  // Before SQLite starts. Counting its memory would cost it a lock for every allocation. A
  // savepoint sets aside a copy of each page that it changes: up to 1 MB of them stay in memory in
  // one piece, where they would go to a temporary file beyond 64 KB, or with the temporary store in
  // memory into pieces of 1 KB, each allocated and freed again.
  [[maybe_unused]] static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSavepointMemory);
    return true;
  }();

  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* handle = nullptr;
  const int status = sqlite3_open_v2(file.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owns the handle before the status is checked, because SQLite usually provides one even when
  // opening fails, and it must be closed.
  Connection connection(handle);
  if (status != SQLITE_OK) return fail("{}: {}", sqlite3_errstr(status), file.string());
  sqlite3_busy_handler(handle, wait_for_lock, nullptr);
  return connection;
}

// The count of open transactions is not carried over, and a `Transaction` keeps the address of the
// old connection, so a connection may be moved only while none is open.
Connection::Connection(Connection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      idle_statements_(std::exchange(other.idle_statements_, {})) {}

// Statements in use are not in the map. Each `Query` must be gone by now, as its slot goes with
// the map.
Connection::~Connection() {
  for (const auto& [sql, statement] : idle_statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(handle_);
}

Query Connection::prepare(std::string_view sql) {
  auto cached = idle_statements_.find(sql);
  if (cached == idle_statements_.end()) cached = idle_statements_.emplace(sql, nullptr).first;
  // Taking the statement out leaves null, so the same SQL run inside this query prepares a second
  // statement. The address of the slot stays valid as the map grows, because an `unordered_map`
  // does not move its elements.
  sqlite3_stmt* statement = std::exchange(cached->second, nullptr);
  if (statement == nullptr &&
      sqlite3_prepare_v2(handle_, cached->first.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    return {nullptr, nullptr, last_error(handle_)};
  }
  return {statement, &cached->second, std::nullopt};
}

Result<void> Connection::execute_script(const std::string& sql) {
  if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return {};
  return fail(last_error(handle_));
}

Result<Transaction> Connection::begin() {
  const bool is_nested = open_transactions_ > 0;
  // After a full disk, say. A savepoint would now commit by itself, behind its owner's back.
  if (is_nested && sqlite3_get_autocommit(handle_) != 0) {
    return fail("the transaction was rolled back after an earlier error");
  }
  TRY(execute(is_nested ? "SAVEPOINT step" : "BEGIN IMMEDIATE"));
  // Built only after the statement succeeded, so a failed start is not counted as open.
  return Transaction(*this, is_nested);
}

std::string placeholders(size_t count) {
  return text::join(std::vector<std::string>(count, "?"), ", ");
}

}  // namespace kinfolio::db
