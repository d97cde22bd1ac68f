#include "db/batch.h"

#include <sqlite3.h>

#include <thread>
#include <utility>

namespace kinfolio {

bool Database::in_transaction() const { return sqlite3_get_autocommit(connection_.handle()) == 0; }

Result<void> Database::tune_for_bulk_writes() {
  // Random identifiers touch pages all over each index, and the default cache of 2 MB would write
  // and read them again and again. 48 MB is a limit, and is only taken as it is needed.
  return connection_.execute_script("PRAGMA cache_size = -49152;");
}

namespace db {
namespace {

// SQLite has no queue for its lock: a waiting process tries again every `kLockRetry`, and would
// miss a shorter gap. The rest is for a machine too busy to wake it on time.
constexpr std::chrono::milliseconds kGap = kLockRetry + std::chrono::milliseconds(20);

}  // namespace

Result<void> Batch::write(const std::function<Result<void>()>& record) {
  if (loss_) return fail(*loss_);
  if (!transaction_) TRY(take_lock());
  Result<void> written = write_whole(record);
  if (!written && !db_.in_transaction()) loss_ = written.error();
  return written;
}

bool Batch::is_due() const {
  return transaction_ && (loss_ || Clock::now() - locked_at_ >= longest_hold_);
}

Result<void> Batch::commit() {
  if (!transaction_) return {};
  Result<void> committed = loss_ ? Result<void>(fail(*loss_)) : transaction_->commit();
  transaction_.reset();
  loss_.reset();
  next_turn_ = Clock::now() + kGap;
  return committed;
}

Result<void> Batch::take_lock() {
  std::this_thread::sleep_until(next_turn_);
  TRY(db_.tune_for_bulk_writes());
  transaction_.emplace(TRY(db_.begin()));
  locked_at_ = Clock::now();
  return {};
}

Result<void> Batch::write_whole(const std::function<Result<void>()>& record) {
  Transaction whole = TRY(db_.begin());
  TRY(record());
  return whole.commit();
}

}  // namespace db
}  // namespace kinfolio
