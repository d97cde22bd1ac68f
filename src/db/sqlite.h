#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/enum_names.h"
#include "base/result.h"
#include "base/time.h"
#include "base/uuid.h"

struct sqlite3;
struct sqlite3_stmt;

/// A thin layer over SQLite, in which a query is its SQL and its parameters.
namespace kinfolio::db {

/// One result row. A column of the wrong kind reads as an empty value and marks the row as
/// unreadable, so that a reader is a plain function from a row to a record.
class Row {
 public:
  explicit Row(sqlite3_stmt* statement) : statement_(statement) {}

  bool is_null(int column) const;
  /// Valid UTF-8. The view lasts until the next row is read.
  std::string_view text_view(int column);
  std::string text(int column) { return std::string(text_view(column)); }
  std::optional<std::string> optional_text(int column);
  /// The view lasts until the next row is read.
  std::optional<std::string_view> optional_blob(int column);
  int64_t int64(int column);
  int32_t int32(int column);
  /// True only for the integer 1.
  bool flag(int column) { return int32(column) == 1; }
  Uuid uuid(int column);
  /// Text that is no time reads as the current time.
  Timestamp time(int column);
  /// NULL, and text that is no time, read as absent.
  std::optional<Timestamp> optional_time(int column);

  /// Why the row is unreadable, if it is.
  const std::optional<Error>& error() const { return error_; }

 private:
  bool expect(int column, int type);
  void reject(int column, std::string_view problem);

  sqlite3_stmt* statement_;
  std::optional<Error> error_;
};

/// A statement in use. A failure to prepare or bind it is kept, and reported by whatever runs it.
class Query {
 public:
  template <class Reader>
  using Record = std::invoke_result_t<Reader, Row&>;

  Query(Query&& other) noexcept;
  Query& operator=(Query&&) = delete;
  ~Query();

  /// Each binds the next parameter.
  Query& bind(std::string_view text);
  Query& bind(int64_t number);
  Query& bind(std::nullopt_t);
  Query& bind(const Uuid& id) { return bind(id.to_string()); }
  Query& bind(const Timestamp& time) { return bind(time.to_string()); }
  template <NamedEnum Enum>
  Query& bind(Enum value) {
    return bind(name_of(value));
  }
  template <class T>
  Query& bind(const std::optional<T>& value) {
    return value ? bind(*value) : bind(std::nullopt);
  }
  /// One parameter for each element.
  template <class T>
  Query& bind(const std::vector<T>& values) {
    for (const T& value : values) bind(value);
    return *this;
  }

  /// The failure to prepare or bind, for callers that tell it from a failure to run.
  Result<void> prepared() const;
  /// The next row, or absent after the last.
  Result<std::optional<Row>> next();
  /// Runs to the end, and gives the number of rows changed.
  Result<size_t> run();

  /// Calls `visit` with every row; an unreadable one is an error.
  template <class Visitor>
  Result<void> each(Visitor visit) {
    while (true) {
      std::optional<Row> row = TRY(next());
      if (!row) return {};
      visit(*row);
      if (row->error()) return fail(*row->error());
    }
  }

  /// Every row; an unreadable one is an error.
  template <class Reader>
  Result<std::vector<Record<Reader>>> all(Reader read) {
    std::vector<Record<Reader>> records;
    TRY(each([&](Row& row) { records.push_back(read(row)); }));
    return records;
  }

  /// Every row but the unreadable ones.
  template <class Reader>
  Result<std::vector<Record<Reader>>> all_readable(Reader read) {
    std::vector<Record<Reader>> records;
    while (true) {
      std::optional<Row> row = TRY(next());
      if (!row) return records;
      Record<Reader> record = read(*row);
      if (!row->error()) records.push_back(std::move(record));
    }
  }

  template <class Reader>
  Result<std::optional<Record<Reader>>> first(Reader read) {
    std::optional<Row> row = TRY(next());
    if (!row) return std::nullopt;
    std::optional<Record<Reader>> record = read(*row);
    if (row->error()) return fail(*row->error());
    return record;
  }

  /// The integer in the first column of the first row; 0 without a row.
  Result<int64_t> integer();

 private:
  friend class Connection;
  Query(sqlite3_stmt* statement, sqlite3_stmt** cache_slot, std::optional<Error> error);
  Query& check_bind(int status);

  sqlite3_stmt* statement_;
  sqlite3_stmt** cache_slot_;
  std::optional<Error> error_;
  int bound_ = 0;
};

class Connection;

/// Rolls back unless it is committed. Transactions nest; only the outermost commit is durable.
class [[nodiscard]] Transaction {
 public:
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Result<void> commit();

 private:
  friend class Connection;
  Transaction(Connection& connection, bool is_nested);

  Connection* connection_;
  bool is_nested_;
};

enum class Access { ReadOnly, ReadWrite };

/// How often a connection tries again for a lock that another holds.
inline constexpr std::chrono::milliseconds kLockRetry{5};

/// One connection, for one thread. It waits up to five seconds for another's lock.
class Connection {
 public:
  /// `Access::ReadWrite` creates a missing file.
  static Result<Connection> open(const std::filesystem::path& file, Access access);
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&&) = delete;
  ~Connection();

  /// Statements are prepared once, and kept by their text.
  template <class... Parameters>
  Query query(std::string_view sql, const Parameters&... parameters) {
    Query statement = prepare(sql);
    (statement.bind(parameters), ...);
    return statement;
  }

  template <class... Parameters>
  Result<void> execute(std::string_view sql, const Parameters&... parameters) {
    TRY(query(sql, parameters...).run());
    return {};
  }

  /// Runs several statements that take no parameters.
  Result<void> execute_script(const std::string& sql);

  /// Takes the write lock at once, so that nothing inside can fail for want of it.
  Result<Transaction> begin();

  /// For defining SQL functions.
  sqlite3* handle() const { return handle_; }

 private:
  friend class Transaction;
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  Query prepare(std::string_view sql);

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
  };

  sqlite3* handle_;
  size_t open_transactions_ = 0;
  /// A slot is null while its statement is in use.
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> idle_statements_;
};

/// "?, ?, ?" for three.
std::string placeholders(size_t count);

}  // namespace kinfolio::db
