/*
 * Exercises the SQLite wrapper on a database file with a single table: reading values, nested
 * queries, nested transactions and locking. The column has no type, so SQLite keeps each value in
 * the kind it was bound as, and a test can mix text and integers.
 */
#include "db/sqlite.h"

#include "support/home.h"

namespace kinfolio::db {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;

class Sqlite : public test::HomeTest {
 protected:
  Sqlite() { must(connection.execute("CREATE TABLE t (v)")); }

  void insert(std::string_view value) {
    must(connection.execute("INSERT INTO t VALUES (?)", value));
  }
  Query select() { return connection.query("SELECT v FROM t"); }
  static std::string value_of(Row& row) { return row.text(0); }

  Connection connection = must(Connection::open(home.path() / "t.db", Access::ReadWrite));
};

TEST_F(Sqlite, TextComesBackWholeAndOtherKindsMakeARowUnreadable) {
  const std::string with_nul("a\0b", 3);
  insert(with_nul);
  must(connection.execute("INSERT INTO t VALUES (?)", 7));
  // An empty view must be stored as empty text, not as NULL.
  insert({});
  EXPECT_THAT(must(select().all_readable(value_of)), ElementsAre(with_nul, ""));
  EXPECT_EQ(error_of(select().all(value_of)), "Invalid type Integer in column v");
}

TEST_F(Sqlite, AQueryCanRunInsideItself) {
  insert("a");
  insert("b");
  // Each of the two outer rows starts a query of its own, which must not reset the outer one.
  EXPECT_THAT(must(select().all([&](Row&) { return must(select().all(value_of)).size(); })),
              ElementsAre(2, 2));
}

TEST_F(Sqlite, TransactionsNestAndRollBackUnlessCommitted) {
  Transaction outer = must(connection.begin());
  insert("kept");
  {
    const Transaction inner = must(connection.begin());
    insert("dropped");
  }
  must(outer.commit());
  {
    const Transaction abandoned = must(connection.begin());
    Transaction inner = must(connection.begin());
    insert("dropped too");
    // This commit is provisional: the outer transaction ends uncommitted and takes the row with
    // it.
    must(inner.commit());
  }
  EXPECT_THAT(must(select().all(value_of)), ElementsAre("kept"));
}

TEST_F(Sqlite, NothingNestsInATransactionThatSqliteGaveUp) {
  Transaction outer = must(connection.begin());
  must(connection.execute("ROLLBACK"));
  EXPECT_FALSE(connection.begin());
  EXPECT_FALSE(outer.commit());
}

TEST_F(Sqlite, AWriterGivesUpOnALockThatIsNeverFreed) {
  const Transaction holding = must(connection.begin());
  Connection other = must(Connection::open(home.path() / "t.db", Access::ReadWrite));
  // The holder has written nothing, so begin itself takes the write lock.
  EXPECT_EQ(error_of(other.begin()), "database is locked");
}

}  // namespace
}  // namespace kinfolio::db
