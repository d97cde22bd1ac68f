#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "db/database.h"

namespace kinfolio::db {

/// Writes many records in few transactions, without keeping other processes from the store.
/// A record is stored only once a later `commit` has succeeded, so that is when to count it:
///
///   if (batch.write([&] { return store(db, record); })) ++pending;
///   if (batch.is_due() || is_last) {
///     if (batch.commit()) stored += pending;
///     pending = 0;
///   }
class Batch {
 public:
  using Clock = std::chrono::steady_clock;

  /// `longest_hold` is how long the write lock may be kept before a commit is due.
  explicit Batch(Database& db, Clock::duration longest_hold = std::chrono::seconds(1))
      : db_(db), longest_hold_(longest_hold) {}

  /// Runs the writes of one record: all of them happen, or on failure none.
  Result<void> write(const std::function<Result<void>()>& record);
  bool is_due() const;
  /// Stores the records written since the last commit, if any. On failure they are all lost, and
  /// the batch can go on with further ones.
  Result<void> commit();

 private:
  Result<void> take_lock();
  Result<void> write_whole(const std::function<Result<void>()>& record);

  Database& db_;
  Clock::duration longest_hold_;
  std::optional<Transaction> transaction_;
  /// The failure upon which SQLite itself rolled the transaction back, such as a full disk.
  std::optional<Error> loss_;
  Clock::time_point locked_at_;
  Clock::time_point next_turn_;
};

}  // namespace kinfolio::db
