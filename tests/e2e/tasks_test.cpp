/*
 * Checks deadline parsing and the task table by direct calls, and the task screens through a
 * terminal. A screen test usually stores its tasks first, opens the Tasks menu or the list of one
 * contact, and waits for the text that proves a step is done before it sends more keys or reads
 * the database. Direct calls are given a fixed date as today, while the screens run on the real
 * date and so use deadlines in 2099 that stay in the future.
 */
#include "base/text.h"
#include "cli/task/contact_tasks.h"
#include "cli/task/deadline.h"
#include "cli/task/table.h"
#include "support/home.h"

namespace kinfolio::cli::task {
namespace {

using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The last day of a year, so that `tomorrow` has to cross into the next month and year.
constexpr Date kNewYearsEve{2025, 12, 31};
/// From furthest east to furthest west: at any hour, one of them has another date than UTC.
const std::vector<std::string> kZones = {"EAST-14", "UTC0", "WEST12"};

Task make_task(const std::string& title, uint8_t quadrant, std::string_view deadline = "",
               std::optional<Uuid> person = std::nullopt) {
  Task task = Task::create(title);
  task.quadrant = quadrant;
  // An empty deadline parses to nothing and leaves the task without one. Words such as `today`
  // count from the fixed date, not from the real one.
  task.deadline = parse_date_input(deadline, kNewYearsEve);
  task.person_id = person;
  return task;
}

/// The titles in the rows on the screen, each of them one word.
std::vector<std::string> titles(const Terminal& screen) {
  // The lines are views into `shown`, which must therefore outlive the loop. Headings have no
  // checkbox and are passed over; `front()` requires at least one word after the box.
  std::vector<std::string> found;
  const std::string shown = screen.text();
  for (const std::string_view line : text::split_lines(shown)) {
    if (line.starts_with("[ ]") || line.starts_with("[x]")) {
      found.push_back(text::split_words(line.substr(3)).front());
    }
  }
  return found;
}

class Tasks : public test::HomeTest {
 protected:
  void store(const Task& task) { must(home.db().insert_task(task)); }

  static Terminal open_tasks_of(Uuid person) {
    // The function's result becomes the exit status: 7 tells that the user quit the program, 0
    // that they went back. It opens a database connection of its own, separate from the fixture's.
    return Terminal([person] {
      Database db = must(Database::open());
      return must(run_tasks_for_contact(db, person, "Ann Lee")) == ui::Exit::Quit ? 7 : 0;
    });
  }

  /// Waits until the action just chosen is over and the next is asked for.
  static Terminal& edit(Terminal& screen, std::string_view action) {
    return screen.await("> Back").type(action).type("\r").await_gone("> Back");
  }
};

TEST_F(Tasks, ADeadlineShowsTheDayThatWasTypedInEveryZone) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"today", "today"},
      {"Tomorrow ", "tomorrow"},
      {"2025-12-31", "today"},
      {"2025-12-30", "Dec 30 (overdue)"},
      {"2026-01-02", "Jan 2, 2026"},
      {"2024-02-29", "Feb 29, 2024 (overdue)"}};
  for (const std::string& zone : kZones) {
    // POSIX zone texts reverse the sign: `EAST-14` is 14 hours ahead of UTC and `WEST12` is 12
    // hours behind.
    home.set_env("TZ", zone);
    for (const auto& [typed, shown] : cases) {
      EXPECT_EQ(format_deadline(parse_date_input(typed, kNewYearsEve).value(), kNewYearsEve),
                shown);
    }
    // A deadline is the last second of the typed day in UTC, whatever the zone. Converting it to
    // local time for display would be wrong: under `EAST-14` this one would read as January 1.
    EXPECT_EQ(parse_date_input("today", kNewYearsEve)->to_string(), "2025-12-31T23:59:59+00:00");
  }
  // A day missing from the calendar is refused rather than moved to the next valid one.
  for (const char* typed : {"", " ", "2025-02-30", "soon", "+3d"}) {
    EXPECT_FALSE(parse_date_input(typed, kNewYearsEve)) << typed;
  }
}

TEST_F(Tasks, TheTableGroupsByQuadrantAndFitsTheTerminal) {
  home.set_env("TZ", "EAST-14");
  // Quadrant 9 does not exist. The row is grouped under Q4 but still shows its own number.
  Task done = make_task("Paid", 9, "today");
  // Completion is a moment and is shown in local time, unlike a deadline: 20:00 UTC on March 4 is
  // 10:00 on March 5 at 14 hours ahead.
  done.completed_at = Timestamp::parse("2025-03-04T20:00:00Z");
  // `é` is two bytes but one column wide, so cutting or padding by bytes would break the
  // alignment.
  const std::vector<Task> tasks = {make_task(text::repeat("é", 45), 1, "2025-03-05"),
                                   make_task("Call", 1), done};
  const auto draw = [&](size_t columns) {
    const TaskTable table(columns, kNewYearsEve);
    ui::Page page;
    table.add_header(page);
    table.add_rows(page, tasks, Order::ByQuadrant, tasks.size());
    return page.bytes();
  };
  EXPECT_EQ(draw(79),
            "     TASK                            DUE/DONE      Q\n"
            "--- Q1: Urgent & Important ---\n"
            "[ ]  ééééééééééééééééééééééééééééé…  Mar 5 (over…  1\n"
            "[ ]  Call                                          1\n"
            "\n--- Q4: Later ---\n"
            "[x]  Paid                            done Mar 5    9\n");
  // At 80 columns the title gets 40, which is 39 letters and the ellipsis, and the due date fits
  // whole. One column less switches to the narrower layout above, which shortens both.
  EXPECT_THAT(draw(80), HasSubstr("  " + text::repeat("é", 39) + "…  Mar 5 (overdue)   1\n"));
}

TEST_F(Tasks, AreAddedFromTheList) {
  Terminal screen = home.open_menu("Tasks");
  // With no rows, `c`, `d` and enter have nothing to act on and must leave the list usable.
  screen.await("No tasks. Press [n] to add one.").await("0/0").type("cd\r");
  screen.press("n").await("title:").type("  \r").await("0/0");
  screen.press("n").await("title:").type(" Pay rent \r").await("4. Later (default)");
  screen.type("2.\r").await("deadline (YYYY-MM-DD, optional):").type("2099-03-05\r");
  screen.await("--- Q2: Important ---").await("Mar 5, 2099");
  // Esc at the quadrant takes the default, 4, instead of cancelling. The impossible date is
  // dropped, and the task is added without a deadline.
  screen.press("n").await("title:").type("Nap\r").await("quadrant:").press("esc");
  screen.await("optional):").type("2099-02-30\r").await("TASKS (2 pending)");
  EXPECT_THAT(home.rows("SELECT title, quadrant, IFNULL(deadline, '-') FROM tasks ORDER BY 2"),
              ElementsAre("Pay rent|2|2099-03-05T23:59:59+00:00", "Nap|4|-"));
  EXPECT_EQ(screen.press("Q").await_exit(), 0);
}

TEST_F(Tasks, AreSortedTickedOffAndDeleted) {
  store(make_task("First", 1));
  store(make_task("Second", 2, "2099-01-02"));
  store(make_task("Third", 3, "2099-01-01"));
  Terminal screen = home.open_menu("Tasks");
  screen.await("[s]by:date").press("s").await("[s]by:quad");
  // By date, the earliest deadline comes first and a task without one last; the quadrant headings
  // disappear.
  EXPECT_THAT(titles(screen), ElementsAre("Third", "Second", "First"));
  EXPECT_THAT(screen.text(), Not(HasSubstr("---")));

  // The third `j` stays on the last row instead of wrapping to the first. Completing that row
  // hides it, and the selection moves up to 2/2.
  screen.type("jjj").await("3/3").press("c").await("TASKS (2 pending)").await("2/2");
  screen.press("h").await("TASKS (2 pending, 1 done)").await("[x]  First");
  screen.type("jc").await("TASKS (3 pending, 0 done)");
  // Enter alone does not confirm a deletion.
  screen.press("d").await("Delete \"First\"?").type("\r").await("3/3");
  screen.press("d").await("Delete \"First\"?").type("y\r").await("2/2");
  EXPECT_THAT(titles(screen), ElementsAre("Third", "Second"));
  // Ctrl+c leads back to the main menu and must not act as the `c` that ticks off a task, which
  // the query below verifies.
  screen.press("ctrl+c").await("Cleanup");
  EXPECT_THAT(home.rows("SELECT title FROM tasks WHERE completed_at IS NOT NULL"), IsEmpty());
}

TEST_F(Tasks, EditsAreStoredOnTheWayBack) {
  const Uuid ann = home.add_person("Ann", "Lee");
  Task task = make_task("Call", 2, "2099-03-05", ann);
  task.description = "About the roof";
  store(task);
  Terminal screen = open_tasks_of(ann);
  screen.await("1/1").press("enter");
  screen.await(
      "Task: Call\n\n  Quadrant: Q2: Important\n  Deadline: Mar 5, 2099\n"
      "  Description: About the roof\n  Linked to: Ann Lee\n");
  edit(screen, "title").type(" Visit \r");
  edit(screen, "quadrant").await("> 2. Important").press("down").press("enter");
  // An empty answer clears a deadline but keeps a description, which is why the description is
  // cleared with blanks.
  edit(screen, "deadline").await("2099-03-05").type("\r");
  edit(screen, "description").type("   \r");
  screen.await("> Back").press("esc").await("1/1");
  EXPECT_THAT(home.rows("SELECT title, quadrant, deadline IS NULL, description IS NULL FROM tasks"),
              ElementsAre("Visit|3|1|1"));
}

TEST_F(Tasks, AMistypedDeadlineAndOtherIdleEditsWriteNothing) {
  const Uuid ann = home.add_person("Ann", "Lee");
  Task task = make_task("Call", 2, "2099-03-05", ann);
  task.description = " padded ";
  store(task);
  Terminal screen = open_tasks_of(ann);
  screen.await("1/1").press("enter");
  // A mistyped date keeps the old deadline, and the new title equals the old one once trimmed.
  edit(screen, "deadline").type("2099-03-0x\r");
  edit(screen, "title").type(" Call \r");
  edit(screen, "description").type("\r");
  screen.await("> Back").press("enter").await("1/1");
  // The whole task is compared. The blanks around its description would be lost if an idle edit
  // stored a trimmed copy.
  EXPECT_THAT(must(home.db().list_tasks(TaskFilter::All)), ElementsAre(task));
}

TEST_F(Tasks, OfAContactGoByDeadlineAndThenByQuadrant) {
  const Uuid ann = home.add_person("Ann", "Lee");
  for (const Task& task : {make_task("D", 2, "", ann), make_task("B", 4, "2099-03-03", ann),
                           make_task("C", 1, "", ann), make_task("A", 3, "2099-03-01", ann),
                           make_task("Nobody's", 1)}) {
    store(task);
  }
  Terminal screen = open_tasks_of(ann);
  // A completed task stays in a contact's list, so the count of rows remains 4. The unlinked task
  // is not among them.
  screen.await("TASKS for Ann Lee (4 pending)").press("c").await("(3 pending)").await("1/4");
  screen.press("s").await("[s]by:quad");
  // A and B follow their dates; C and D have none and follow their quadrants, 1 and 2.
  EXPECT_THAT(titles(screen), ElementsAre("A", "B", "C", "D"));
  EXPECT_EQ(screen.press("Q").await_exit(), 7);
}

TEST_F(Tasks, OfAContactAreAddedUnlinkedAndLinked) {
  const Uuid ann = home.add_person("Ann", "Lee");
  Terminal screen = open_tasks_of(ann);
  screen.await("No tasks for this contact. Press [a] to add one.");
  screen.press("l").await("No unlinked tasks available.").press("x").await("0/0");
  const std::string title = text::repeat("x", 41);
  // With 41 letters, the title is one too long for the label of 40 in the picker, which shows 37
  // and three dots. Unlinking this task makes it available to the picker again.
  screen.press("a").await("task:").type(title + "\r").await("1/1").press("u").await("0/0");

  // Of two tasks with one label, the picker must link the one that was chosen.
  store(make_task(title, 4));
  // Relies on the picker listing tasks in the order of this query, so that one step down reaches
  // index 1.
  const Uuid second = must(home.db().get_unlinked_pending_tasks()).at(1).id;
  screen.press("l").await("Q4 " + text::repeat("x", 37) + "...").press("down").press("enter");
  screen.await("1/1");
  EXPECT_EQ(must(home.db().get_tasks_for_person(ann)).at(0).id, second);
  EXPECT_EQ(screen.press("q").await_exit(), 0);
}

}  // namespace
}  // namespace kinfolio::cli::task
