/*
 * Tests the cleanup screen, which lists contacts without a way to reach them, queues the marked
 * ones and deletes them when the user leaves or nothing is left. Most tests work through the menu
 * with keys and then read the database and a JSON file that plays the system's address book. The
 * last two call the deletion directly on a database whose trigger refuses it, to check which
 * errors are retried and how long the pauses are.
 */
#include "base/text.h"
#include "cli/contacts/cleanup_deletion.h"
#include "cli/ui/output.h"
#include "support/home.h"

namespace kinfolio::cli::cleanup {
namespace {

using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Cleanup : public test::HomeTest {
 protected:
  // The stored identifier ties the person to the entry with the same identifier in the address
  // book file. The doubled braces are literal ones for fmt.
  void add_synced(const std::string& name, const std::string& identifier) {
    home.sql(fmt::format(R"(UPDATE persons SET external_ids = '{{"apple":"{}"}}' WHERE id = '{}')",
                         identifier, home.add_person(name, "Lee").to_string()));
  }
  void use_address_book(std::string_view content) {
    home.set_env("KINFOLIO_ADDRESS_BOOK", home.write("book.json", content).string());
  }
  // The message decides whether the deletion counts as a busy database and is retried. It is put
  // into the SQL as it is, so it must not contain a single quote.
  void refuse_deletions(const std::string& message) {
    home.sql("CREATE TRIGGER refuse BEFORE DELETE ON persons BEGIN SELECT RAISE(ABORT, '" +
             message + "'); END");
  }
  std::vector<std::string> names() {
    return home.rows("SELECT name_given FROM persons ORDER BY 1");
  }

  /// Deletes everyone, and prints each pause in place of sleeping through it.
  static Terminal delete_everyone() {
    return Terminal([] {
      Database db = must(Database::open());
      must(delete_queued(db, must(db.list_persons(kNoLimit, 0)), [](std::chrono::seconds pause) {
        must(ui::print("<{}>", pause.count()));
      }));
      return 0;
    });
  }
};

TEST_F(Cleanup, HasNothingToDoWhenEveryoneCanBeReached) {
  home.add_phone(home.add_person("Ann", "Lee"), "555");
  home.open_menu("Cleanup").await_output("No incomplete contacts found.").await("Missing Phone");
}

TEST_F(Cleanup, DeletesTheMarkedOnesHereAndInTheAddressBook) {
  use_address_book(R"({"contacts": [{"identifier": "A1"}, {"identifier": "B2"}]})");
  add_synced("Ann", "A1");
  add_synced("Bob", "B2");
  // The full name has 41 characters, and the screen cuts it to 37 and three dots, 40 in all. Each
  // Ö takes two bytes, so counting bytes would cut it too early.
  home.add_person(text::repeat("Ö", 37), "Zed");
  // Just the first line of the notes may appear in the list, without the carriage return.
  home.sql("UPDATE persons SET notes = 'first' || char(13, 10) || 'second'");

  Terminal screen = home.open_menu("Cleanup");
  screen.await(text::repeat("Ö", 37) + "...  first\n").await("1/3  [↑↓] move");
  // With ctrl held, d and q must do nothing; otherwise the list would be one shorter or closed
  // before the j.
  screen.press("ctrl+d").press("ctrl+q").press("j").await("2/3  [↑↓] move");
  // Marking Bob takes him off the list, and u puts him back in his old place. Only Ann is marked
  // in the end, and q carries out the deletion.
  screen.press("d").await("2/2  queued: 1").await_gone("Bob").press("u").await("2/3  [↑↓] move");
  screen.press("k").press("d").await("1/2  queued: 1").press("q");
  screen.await_output("1 removed, 0 not found").await_output("Deleted: 1").await("Missing Phone");
  EXPECT_THAT(names(), ElementsAre("Bob", text::repeat("Ö", 37)));
  EXPECT_THAT(home.read("book.json"), testing::AllOf(HasSubstr("B2"), Not(HasSubstr("A1"))));
}

TEST_F(Cleanup, MarksAPageAtATimeAndDeletesOnceNothingIsLeft) {
  for (int i = 0; i < 30; ++i) home.add_person(fmt::format("P{:02}", i), "Lee");
  Terminal screen = home.open_menu("Cleanup", {.columns = 100, .rows = 30});
  // After 27 steps down the cursor is on entry 28, at the bottom of a page of 26 that starts at
  // entry 3. D marks this visible page, P02 to P27, and leaves two people on either side of it.
  screen.await("1/30").type(text::repeat("j", 27)).await("28/30").press("D").await("queued: 26");
  screen.await("P00").await("P01").await("P28").await("P29");
  // The second D marks the remaining four. The list is then empty, so all thirty are deleted
  // without a q.
  screen.press("D").await_output("Deleted: 30").await("Missing Phone");
  EXPECT_THAT(names(), testing::IsEmpty());
}

TEST_F(Cleanup, QuittingFromAContactDeletesTheQueue) {
  home.add_person("Ann", "Lee");
  home.add_person("Bob", "Lee");
  Terminal screen = home.open_menu("Cleanup");
  // Ann is already queued when Enter opens Bob. Q ends the program from there, but not before the
  // queue has been worked off.
  screen.await("1/2").press("d").await("queued: 1").press("enter").await_gone("queued: 1");
  screen.await("Bob Lee").press("Q").await_output("Deleted: 1");
  EXPECT_THAT(names(), ElementsAre("Bob"));
}

TEST_F(Cleanup, AFailureStaysOnTheScreenUntilEnter) {
  use_address_book(R"({"authorization": "denied", "contacts": [{"identifier": "A1"}]})");
  add_synced("Ann", "A1");
  home.add_person("Bob", "Lee");
  Terminal screen = home.open_menu("Cleanup");
  // Access to the address book is denied, so Ann's entry counts as not found and as a failure
  // there, while both people are still deleted from the database.
  screen.await("1/2").press("D").await("[enter]").await("0 removed, 1 not found");
  screen.await("Deleted: 2\nFailed (macOS Contacts): 1\n").press("enter").await("Missing Phone");
}

TEST_F(Cleanup, ABusyStoreIsTriedTenTimesWithGrowingPauses) {
  home.add_person("Ann", "Lee");
  refuse_deletions("too BUSY");
  Terminal screen = delete_everyone();
  screen.await("Database error: too BUSY\n\nDeleted: 0\nFailed (database): 1\n").await("[enter]");
  std::string retries;
  int attempt = 0;
  // The pauses double up to a limit of 30 seconds. Ten attempts have nine pauses between them, 180
  // seconds in all, which is why the test prints them instead of waiting.
  for (const int pause : {2, 4, 8, 16, 30, 30, 30, 30, 30}) {
    retries +=
        fmt::format("\r  [db locked, retry {0}/10 in {1}s...]{2:15}<{1}>", ++attempt, pause, "");
  }
  EXPECT_THAT(screen.output(), HasSubstr(retries + "\r\nDatabase error"));
}

TEST_F(Cleanup, OtherErrorsAreNotRetried) {
  home.add_person("Ann", "Lee");
  refuse_deletions("constraint failed");
  Terminal screen = delete_everyone();
  screen.await("Database error: constraint failed").await("[enter]");
  EXPECT_THAT(screen.output(), Not(HasSubstr("retry")));
  EXPECT_EQ(screen.press("enter").await_exit(), 0);
}

}  // namespace
}  // namespace kinfolio::cli::cleanup
