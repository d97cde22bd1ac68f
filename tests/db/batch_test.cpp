/*
 * Checks that `db::Batch` gathers writes in one transaction, shows them to other readers only
 * after `commit`, and lets other writers in between. Triggers planted by `refuse_tag` make a
 * chosen insert fail, either alone or together with the whole transaction.
 */
#include "db/batch.h"

#include <atomic>
#include <thread>

#include "support/home.h"

namespace kinfolio {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

class BatchedWrites : public test::HomeTest {
 protected:
  Result<void> write_tags(db::Batch& batch, const std::vector<std::string>& names) {
    return batch.write([&]() -> Result<void> {
      for (const std::string& name : names) {
        TRY(home.db().insert_tag({.id = Uuid::random(), .name = name}));
      }
      return {};
    });
  }
  void refuse_tag(const std::string& name, const std::string& how) {
    home.sql(
        fmt::format("CREATE TRIGGER refuse BEFORE INSERT ON tags WHEN NEW.name = '{}' "
                    "BEGIN SELECT RAISE({}, 'refused'); END",
                    name, how));
  }
  std::vector<std::string> stored() { return home.rows("SELECT name FROM tags ORDER BY name"); }
};

TEST_F(BatchedWrites, KeepWholeRecordsOnlyAndOnlyOnceCommitted) {
  refuse_tag("bad", "ABORT");
  db::Batch batch(home.db(), std::chrono::hours(1));
  must(write_tags(batch, {"a", "b"}));
  // ABORT undoes only the insert of `bad`, so the batch itself has to take back `c` from the same
  // write.
  EXPECT_EQ(error_of(write_tags(batch, {"c", "bad"})), "refused");
  must(write_tags(batch, {"d"}));
  EXPECT_FALSE(batch.is_due());
  EXPECT_THAT(stored(), IsEmpty());
  must(batch.commit());
  EXPECT_THAT(stored(), ElementsAre("a", "b", "d"));
}

TEST_F(BatchedWrites, ReportATransactionThatSqliteRolledBackAndGoOn) {
  refuse_tag("bad", "ROLLBACK");
  db::Batch batch(home.db(), std::chrono::hours(1));
  must(write_tags(batch, {"lost"}));
  EXPECT_FALSE(write_tags(batch, {"bad"}));
  // The hour has not passed; the batch is due because its transaction is gone. Later writes fail
  // until `commit` has reported the first error, and then `kept` starts afresh.
  EXPECT_TRUE(batch.is_due());
  EXPECT_FALSE(write_tags(batch, {"not on its own"}));
  EXPECT_EQ(error_of(batch.commit()), "refused");
  must(write_tags(batch, {"kept"}));
  must(batch.commit());
  EXPECT_THAT(stored(), ElementsAre("kept"));
}

TEST_F(BatchedWrites, LetAWaitingWriterIn) {
  db::Batch batch(home.db(), std::chrono::milliseconds(300));
  Database other = must(Database::open());
  must(write_tags(batch, {"first"}));

  std::atomic<bool> has_finished = false;
  Result<void> written;
  std::thread waiting([&] {
    written = other.set_setting("visitor", "was here");
    has_finished = true;
  });
  // The other writer can get the lock only between a commit and the next write, so the loop leaves
  // no other pause. `written` is read after the join.
  while (!has_finished) {
    EXPECT_TRUE(write_tags(batch, {Uuid::random().to_string()}));
    if (batch.is_due()) ignore_failure(batch.commit());
  }
  waiting.join();
  EXPECT_EQ(error_of(written), "(no error)");
}

}  // namespace
}  // namespace kinfolio
