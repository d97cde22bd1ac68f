/*
 * Checks that opening the store creates or migrates its file completely, or leaves something that
 * the next opening can complete. The tests first shape the file with raw statements or bytes,
 * without migration. They then open it in this process, in a forked copy or through the whole
 * program, and cut the work short with file size limits and kills. `expect_complete_store` opens
 * the store once more, which finishes any pending migration, and then checks the version and the
 * seeded rows.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "db/schema.h"
#include "platform/files.h"
#include "platform/process.h"

#include "support/home.h"
#include "support/store_checks.h"

namespace kinfolio {
namespace {

namespace fs = std::filesystem;
using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::string_view kAnn = "00000000-0000-4000-8000-000000000001";

/// Opens the store in a copy of this process, which ends with 0 when that worked.
pid_t start_opener(const std::function<void()>& prepare) {
  // `prepare` runs in the child alone, so its limits and signal handlers do not touch the test
  // process. The child leaves through `_exit`, which skips the destructors and exit handlers it
  // inherited; otherwise it could clean up what the parent still uses.
  const pid_t child = fork();
  if (child != 0) return child;
  prepare();
  _exit(Database::open() ? 0 : 1);
}

// Returns the raw wait status, to be read with WIFEXITED and WIFSIGNALED. It is 0 just when the
// child ended by itself with 0.
int wait_for(pid_t child) {
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

// For use in a child: an ordinary process cannot raise the hard limit again. A write beyond it
// raises SIGXFSZ, or fails with an error where that signal is ignored.
void limit_file_size(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

class StoreOpening : public test::HomeTest {
 protected:
  /// Runs statements on the file as it is, without migrating it.
  void raw_sql(const std::string& statements) const {
    fs::create_directories(file.parent_path());
    must(must(db::Connection::open(file, db::Access::ReadWrite)).execute_script(statements));
  }

  int64_t raw_integer(std::string_view query) const {
    return must(must(db::Connection::open(file, db::Access::ReadOnly)).query(query).integer());
  }

  /// A store of the days when persons had a `photo_path`, with Ann and her e-mail address.
  void write_version_two() const {
    raw_sql(
        fmt::format("CREATE TABLE persons ({0}, photo_path TEXT); {1} {2}"
                    "INSERT INTO schema_version VALUES (1, 2);"
                    "INSERT INTO persons (id, display_name, created_at, updated_at) VALUES ('{3}', "
                    "'Ann', '', '');"
                    "INSERT INTO emails VALUES ('{3}', '{3}', 'ann@example.org', NULL, 1);",
                    db::schema::kFirstPersonColumns, db::schema::kPersonIndexes,
                    db::schema::kContactTables, kAnn));
  }

  static void expect_complete_store() {
    Database store = must(Database::open());
    // These numbers belong to the newest schema and its seeds, and change with them. Seeds that
    // ran twice would show in the statistics or in the number of filters.
    EXPECT_EQ(must(store.get_schema_version()), 14);
    EXPECT_EQ(must(store.get_learning_stats()), (LearningStats{0, 10}));
    EXPECT_EQ(must(store.list_enabled_content_filters()).size(), 4U);
  }

  std::string bytes() const { return must(platform::read_file(file)); }

  const fs::path file = must(Database::default_path());
};

TEST_F(StoreOpening, ANewStoreIsCompleteAndUsableByAnyClient) {
  expect_complete_store();
  EXPECT_TRUE(fs::is_directory(must(Database::photos_dir())));
  // `sql NOTNULL` leaves out the indexes that SQLite creates by itself for keys and unique
  // columns. A migration that adds a table or an index changes these counts.
  EXPECT_THAT(home.rows("SELECT type, COUNT(*) FROM sqlite_master WHERE sql NOTNULL GROUP BY type"),
              ElementsAre("index|34", "table|20"));
  EXPECT_THAT(home.rows("PRAGMA integrity_check"), ElementsAre("ok"));
}

TEST_F(StoreOpening, OnlyTheOwnerHasAccessEvenWhereOthersHadIt) {
  // Makes the folder and the file but no tables, so that both can be opened to everyone before the
  // store first sees them.
  raw_sql("VACUUM");
  fs::permissions(file, fs::perms::all);
  fs::permissions(file.parent_path(), fs::perms::all);
  must(Database::open());
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

TEST_F(StoreOpening, ACurrentOrNewerStoreIsNeitherWrittenNorLocked) {
  must(Database::open());
  for (const int version : {14, 15}) {
    raw_sql(fmt::format("UPDATE schema_version SET version = {}", version));
    const std::string before = bytes();
    db::Connection writer = must(db::Connection::open(file, db::Access::ReadWrite));
    // Stays open while the store is opened, so an opening that wanted to write would run into it.
    // Version 15 must also remain 15 and not be set back to 14.
    const db::Transaction write_lock = must(writer.begin());
    EXPECT_EQ(must(must(Database::open()).get_schema_version()), version);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files on a failure.
    EXPECT_TRUE(bytes() == before);
  }
}

TEST_F(StoreOpening, RemovingThePhotoColumnKeepsEveryRowThatRefersToAPerson) {
  // The index makes SQLite refuse to drop the column, so that the table is rebuilt.
  for (const char* obstacle : {"", "CREATE INDEX idx_photo ON persons(photo_path)"}) {
    SCOPED_TRACE(obstacle);
    fs::remove(file);
    write_version_two();
    raw_sql(obstacle);
    expect_complete_store();
    // Both ways, dropping the column and rebuilding the table, must end with the same columns and
    // indexes.
    EXPECT_EQ(raw_integer("SELECT COUNT(*) FROM pragma_table_info('persons')"), 21);
    EXPECT_EQ(raw_integer("SELECT COUNT(*) FROM pragma_index_list('persons')"), 5);

    Database store = must(Database::open());
    const Uuid ann = Uuid::parse(kAnn).value();
    EXPECT_THAT(must(store.get_contact_detail(ann)).value().email_addresses(),
                ElementsAre("ann@example.org"));
    // Deleting Ann must still take her e-mail address along, which shows that the reference
    // survived the change of the `persons` table.
    must(store.delete_person(ann));
    EXPECT_EQ(raw_integer("SELECT COUNT(*) FROM emails"), 0);
  }
}

TEST_F(StoreOpening, AStepWhoseSeedsFailIsUndoneAndTriedAgain) {
  // A table of this name already exists but lacks columns, so the step gets as far as its seeds
  // before it fails.
  raw_sql("CREATE TABLE learn_something (times_learned, category)");
  EXPECT_THAT(error_of(Database::open()), HasSubstr("no column named id"));
  // The steps up to 8 stay. The failed one is undone together with its index, and the next opening
  // resumes there once the table is out of the way.
  EXPECT_EQ(raw_integer("SELECT version FROM schema_version"), 8);
  EXPECT_EQ(raw_integer("SELECT COUNT(*) FROM pragma_index_list('learn_something')"), 0);
  raw_sql("DROP TABLE learn_something");
  expect_complete_store();
}

TEST_F(StoreOpening, ALostVersionRecordIsRestoredWithoutDoublingTheSeeds) {
  must(Database::open());
  raw_sql("DELETE FROM schema_version");
  expect_complete_store();
}

TEST_F(StoreOpening, AKillInTheMiddleOfTheFirstMigrationIsMadeGoodByTheNextStart) {
  must(Database::open());
  const rlim_t full_size = fs::file_size(file);
  // Each limit is below the size of a finished store, so the opening has to run into it.
  for (const rlim_t size : {rlim_t{0}, rlim_t{5000}, full_size / 2, full_size - 1}) {
    SCOPED_TRACE(size);
    fs::remove(file);
    const int status = wait_for(start_opener([&] {
      // SIGKILL cannot be caught, so the child dies at the failing write without rolling back or
      // closing anything.
      std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
      limit_file_size(size);
    }));
    ASSERT_TRUE(WIFSIGNALED(status));
    expect_complete_store();
  }
}

TEST_F(StoreOpening, AKillAtAnyMomentOfAnOldStoresMigrationLosesNoContact) {
  // So many persons make the migration long enough for random kills to fall within it.
  constexpr int kPersons = 20000;
  write_version_two();
  raw_sql(fmt::format(
      "DELETE FROM emails; DELETE FROM persons;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {})"
      " INSERT INTO persons (id, display_name, created_at, updated_at)"
      " SELECT printf('%08d-0000-4000-8000-000000000000', i), 'P' || i, '', '' FROM n;"
      "INSERT INTO emails SELECT id, id, display_name || '@example.org', NULL, 1 FROM persons;"
      "INSERT INTO phones SELECT id, id, '555', NULL, 1 FROM persons;"
      "INSERT INTO addresses (id, person_id, city) SELECT id, id, 'Oslo' FROM persons;",
      kPersons));
  const std::string old = bytes();
  // SQLite names its rollback journal after the database file and removes or empties it on commit
  // by default.
  const fs::path journal = fs::path(file) += "-journal";
  const auto restore = [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << old; };
  const auto expect_every_contact = [&] {
    EXPECT_THAT(test::store_faults(home), IsEmpty());
    EXPECT_EQ(raw_integer("SELECT COUNT(*) FROM persons"), kPersons);
  };

  // The kills fall anywhere in the time that a whole first start takes.
  const auto started = std::chrono::steady_clock::now();
  // This run migrates the file as well, so each round begins by putting the old bytes back.
  EXPECT_EQ(home.start({"tag", "list"}).await_exit(), 0);
  const auto span = std::chrono::steady_clock::now() - started;
  // The fixed seed repeats the same fractions in each run; the moments still vary with the
  // measured span.
  std::mt19937 random(8);
  int interrupted = 0;
  const int rounds = test::kill_rounds();
  for (int round = 0; round < rounds; ++round) {
    restore();
    const auto moment = span * std::uniform_real_distribution(0.0, 1.0)(random);
    using Micros = std::chrono::duration<double, std::micro>;
    SCOPED_TRACE(fmt::format("killed after {:.0f} of {:.0f} µs", Micros(moment).count(),
                             Micros(span).count()));
    test::Terminal opening = home.start({"tag", "list"});
    std::this_thread::sleep_for(moment);
    opening.signal(SIGKILL);
    opening.await_exit();
    // A journal that is left behind is the mark of a migration cut short.
    interrupted += fs::exists(journal) && fs::file_size(journal) > 0;
    // The first check comes straight after the kill, when SQLite may have to roll back from the
    // journal. The second follows a normal start, which has to reach version 14 without losing
    // anyone.
    expect_every_contact();

    EXPECT_EQ(home.run({"tag", "list"}).status, 0);
    EXPECT_EQ(raw_integer("SELECT version FROM schema_version"), 14);
    expect_every_contact();
  }
  std::cout << fmt::format("{} of {} kills fell within the migration\n", interrupted, rounds);
}

TEST_F(StoreOpening, EightProcessesOpenANewStoreAtOnce) {
  std::array<int, 2> gate{};
  ASSERT_EQ(pipe(gate.data()), 0);
  std::array<pid_t, 8> openers{};
  for (pid_t& opener : openers) {
    opener = start_opener([&] {
      // The children wait in `read` until the pipe ends, which happens once no process holds its
      // writing end. Each child therefore closes its own copy, and the parent closes the last one
      // after all eight are running.
      close(gate[1]);
      char byte = 0;
      if (read(gate[0], &byte, 1) != 0) _exit(2);
    });
  }
  close(gate[0]);
  close(gate[1]);
  for (const pid_t opener : openers) EXPECT_EQ(wait_for(opener), 0);
  expect_complete_store();
}

TEST_F(StoreOpening, AFullDiskFailsTheMigrationAndLeavesTheStoreAsItWas) {
  write_version_two();
  const std::string before = bytes();
  // The limit equals the present size, so the file cannot grow, as on a full disk. Failed writes
  // come back as errors, so the child reports 1 instead of dying from a signal.
  const int status = wait_for(start_opener([&] {
    platform::report_failed_writes_as_errors();
    limit_file_size(before.size());
  }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_TRUE(bytes() == before);
  expect_complete_store();
}

TEST_F(StoreOpening, AFileThatIsNoStoreOrIsDamagedIsReportedAndLeftAlone) {
  must(Database::open());
  const std::string sound = bytes();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"These are my own notes, and no database at all.\n", "Error: file is not a database\n"},
      {sound.substr(0, sound.size() / 2), "Error: database disk image is malformed\n"},
  };
  for (const auto& [content, error] : cases) {
    std::ofstream(file, std::ios::binary) << content;
    const test::Outcome outcome = home.run({"tag", "tag-business", "work"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, error);
    EXPECT_TRUE(bytes() == content);
  }
}

TEST_F(StoreOpening, AFolderThatCannotBeMadeIsReported) {
  fs::create_directories(file.parent_path().parent_path());
  // A plain file takes the place of the store's folder, so the folder cannot be created.
  std::ofstream(file.parent_path()) << "a file in the way";
  const test::Outcome outcome = home.run({"tag", "list"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, StartsWith("Error: "));
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace kinfolio
