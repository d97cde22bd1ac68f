/*
 * Checks the store's operations on persons, their details, organizations, tasks and check-in dates
 * against a real database. A test fills the store through `home` or the store's own inserts, calls
 * an operation, and compares typed results or raw rows. `change` plants values by plain SQL, and
 * `refuse` plants a trigger that stops an operation halfway. Dumps from `everything`, taken before
 * and after, then show whether a failed or undone operation left the same rows.
 */
#include "db/sqlite.h"

#include "support/home.h"

namespace kinfolio {
namespace {

using namespace std::string_literals;
using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

Timestamp at(std::string_view text) { return Timestamp::parse(text).value(); }

std::vector<std::string> names(Result<std::vector<Person>> persons) {
  std::vector<std::string> given;
  for (const Person& person : must(std::move(persons))) given.push_back(person.name_given.value());
  return given;
}

std::vector<std::string> titles(Result<std::vector<Task>> tasks) {
  std::vector<std::string> found;
  for (const Task& task : must(std::move(tasks))) found.push_back(task.title);
  return found;
}

class StoreContacts : public test::HomeTest {
 protected:
  // Goes past the store's own update, so a test can plant what that might not write, such as a
  // damaged id. The assignments enter the SQL as they stand, quotes included.
  void change(Uuid person, std::string_view assignments) {
    home.sql(fmt::format("UPDATE persons SET {} WHERE id = '{}'", assignments, person.to_string()));
  }

  Task add_task(const std::string& title, uint8_t quadrant, std::optional<Timestamp> deadline,
                std::optional<Uuid> person) {
    Task task = Task::create(title);
    task.quadrant = quadrant;
    task.deadline = deadline;
    task.person_id = person;
    must(store.insert_task(task));
    return task;
  }

  /// Ann, with something in every table that refers to a person.
  Uuid add_well_known_person() {
    const Uuid ann = home.add_person("Ann", "Lee");
    home.add_email(ann, "ann@example.org");
    home.add_phone(ann, "555 0100");
    home.add_address(ann, "Boston", "MA");
    home.add_organization(ann, "Acme", "Engineer");
    home.tag(ann, "friends");
    must(store.insert_note({.id = Uuid::random(), .person_id = ann, .content = "Likes tea"}));
    must(store.insert_special_date({.id = Uuid::random(), .person_id = ann, .date = "--03-07"}));
    add_task("Call", 1, std::nullopt, ann);
    // Twelve interactions, from 10 to 21 January, are two more than `get_contact_detail` returns.
    // An undo built on that shortened list would lose two of them.
    std::string inserts = "BEGIN;";
    for (int day = 10; day <= 21; ++day) {
      inserts += fmt::format(
          "INSERT INTO interactions VALUES ('{}', '{}', 'Lunch', '2024-01-{}T12:00:00Z', 's', 'n', "
          "NULL);",
          Uuid::random().to_string(), ann.to_string(), day);
    }
    home.sql(inserts + "COMMIT;");
    return ann;
  }

  // Rows are ordered by id, so a row that was removed and put back does not change the dump. The
  // `organizations` table is left out: an organization that outlives its member does not count
  // here.
  std::vector<std::string> everything() {
    std::vector<std::string> rows;
    for (const char* table :
         {"persons", "emails", "phones", "addresses", "person_organizations", "tags", "person_tags",
          "notes", "special_dates", "interactions", "tasks"}) {
      for (std::string& row : home.rows(fmt::format("SELECT * FROM {} ORDER BY id", table))) {
        rows.push_back(std::move(row));
      }
    }
    return rows;
  }

  // RAISE(FAIL) stops the statement but keeps the rows it has already changed, so only a
  // transaction around it can bring them back. Dropping the old trigger first lets a test call
  // this more than once.
  void refuse(std::string_view event, std::string_view condition) {
    home.sql(
        fmt::format("DROP TRIGGER IF EXISTS refuse; CREATE TRIGGER refuse BEFORE {} WHEN {} "
                    "BEGIN SELECT RAISE(FAIL, 'refused'); END",
                    event, condition));
  }

  Database& store = home.db();
};

TEST_F(StoreContacts, EveryFieldOfAPersonIsStoredAndUpdatedWhole) {
  // No two texts and no two times are alike, so columns that were swapped on the way in or out
  // would show in the comparison. The odd nanosecond checks that times keep their full precision.
  Person person{Uuid::random(),
                "given",
                "family",
                "middle",
                "prefix",
                "suffix",
                "nick",
                "preferred",
                "display",
                "sort",
                "search",
                NameOrder::Latin,
                PersonType::Connector,
                "before\0after"s,
                true,
                at("2020-01-02T03:04:05.000000006Z"),
                at("2021-01-01T00:00:00Z"),
                true,
                "{}",
                at("2030-01-01T09:00:00Z"),
                false};
  must(store.insert_person(person));
  EXPECT_EQ(must(store.get_person_by_id(person.id)), person);
  // The word stands behind the NUL byte in the notes, so a search that stopped at that byte would
  // miss it.
  EXPECT_THAT(names(store.search_persons_multi({"AFTER"}, Case::Ignore, 1)), ElementsAre("given"));

  // A missing middle name and empty notes must come back as two different things, null and empty
  // text.
  person.name_middle.reset();
  person.notes = "";
  must(store.update_person(person));
  const Person updated = must(store.get_person_by_id(person.id)).value();
  EXPECT_GT(updated.updated_at, person.updated_at);
  // The store sets a new `updated_at` of its own. Taking it over lets all the other fields be
  // compared at once.
  person.updated_at = updated.updated_at;
  EXPECT_EQ(updated, person);
}

TEST_F(StoreContacts, ListsSkipInactivePersonsAndFailOnAnUnreadableOne) {
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_person("Bob", "Ash");
  change(home.add_person("Cy", "Gone"), "is_active = 0");
  EXPECT_THAT(names(store.list_persons(kNoLimit, 0)), ElementsAre("Bob", "Ann"));
  // Newest first, Bob precedes Ann, and skipping one leaves Ann. If the inactive Cy counted, being
  // the newest, the same page would give Bob.
  EXPECT_THAT(names(store.list_persons_sorted(1, 1, SortField::Created, SortOrder::Descending)),
              ElementsAre("Ann"));
  EXPECT_EQ(must(store.count_persons()), 2U);
  // One unreadable id fails the whole list, so a damaged person is not silently left out.
  change(ann, "id = 'damaged'");
  EXPECT_FALSE(store.list_persons(kNoLimit, 0));
}

TEST_F(StoreContacts, LookupsMatchExactly) {
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_email(ann, "Ann@example.org");
  home.add_phone(ann, "+1 (415) 555-0100");
  home.add_phone(ann, "123-456");
  change(ann, R"(external_ids = '{"apple":"A1:x\"y","other":"B2"}')");

  EXPECT_TRUE(must(store.get_person_by_email("Ann@example.org")));
  EXPECT_FALSE(must(store.get_person_by_email("ann@example.org")));
  // Dots, spaces and brackets do not matter in `+1.415.555.0100`, but the missing plus does. The
  // short number `123-456` is not found without its hyphen.
  EXPECT_TRUE(must(store.get_person_by_phone("+1.415.555.0100")));
  EXPECT_FALSE(must(store.get_person_by_phone("14155550100")));
  EXPECT_FALSE(must(store.get_person_by_phone("123456")));
  EXPECT_TRUE(must(store.find_person_by_external_id("apple", "A1:x\"y")));
  // `%` and `_` would match as wildcards, `a1` differs only in case, `A1` is just the beginning of
  // the id, and `B2` belongs to another key of the same person.
  for (const char* other : {"%", "A_:x\"y", "a1:x\"y", "A1", "B2"}) {
    EXPECT_FALSE(must(store.find_person_by_external_id("apple", other))) << other;
  }
}

TEST_F(StoreContacts, APatternNarrowsTheAddressesOfRefusingPersonsAndKeepsTheirOrder) {
  // The statement that read every refusing person's addresses before a pattern narrowed them.
  constexpr const char* kEveryAddress = R"(
      WITH refusing AS MATERIALIZED
        (SELECT id FROM persons NOT INDEXED WHERE ai_contact_allowed != 1 AND is_active = 1)
      SELECT email_address FROM refusing CROSS JOIN emails ON person_id = refusing.id
      UNION ALL
      SELECT phone_number FROM refusing CROSS JOIN phones ON person_id = refusing.id)";
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_email(ann, "Ann@Example.org");
  home.add_phone(ann, "(415) 555-0100");
  home.add_phone(ann, "ann@phone.example");
  const Uuid bob = home.add_person("Bob", "Lee");
  home.add_email(bob, "ann@example.org");
  home.add_phone(bob, "+14155550100");
  home.add_phone(home.add_person("Cy", "Lee"), "4155550100");
  const Uuid dee = home.add_person("Dee", "Lee");
  home.add_email(dee, "415 555 0100");
  home.add_phone(dee, "+1 415 555 0199");
  // Added after Dee's details, and not primary: a walk over the persons puts it first.
  home.add_email(ann, " ANN.lee@example.org ");
  // Bob allows contact and Cy is inactive, so only the details of Ann and Dee may appear, though
  // the other two have a matching address or number.
  home.sql(R"(UPDATE persons SET ai_contact_allowed = 0 WHERE name_given != 'Bob';
              UPDATE persons SET is_active = 0 WHERE name_given = 'Cy')");

  // The old statement supplies the order: e-mail addresses before phone numbers, and within each
  // the order in which the persons are walked.
  const std::vector<std::string> every = home.rows(kEveryAddress);
  EXPECT_THAT(every, ElementsAre(" ANN.lee@example.org ", "Ann@Example.org", "415 555 0100",
                                 "ann@phone.example", "(415) 555-0100", "+1 415 555 0199"));
  db::Connection file =
      must(db::Connection::open(must(Database::default_path()), db::Access::ReadOnly));
  // A `%` between the digits skips punctuation, so the second pattern finds both `415 555 0100`
  // and `(415) 555-0100`. `%9%` leaves one number and `%z%` none.
  for (const char* pattern :
       {"%", "%4%1%5%5%5%5%0%1%0%0%", "%a%n%n%@%e%x%a%m%p%l%e%o%r%g%", "%@%", "%9%", "%z%"}) {
    std::vector<std::string> passed;
    for (const std::string& address : every) {
      // SQLite itself decides what matches, so the expected list follows the rules of LIKE, which
      // ignores the case of ASCII letters.
      if (must(file.query("SELECT ? LIKE ?", address, pattern).integer()) == 1) {
        passed.push_back(address);
      }
    }
    EXPECT_EQ(must(store.list_addresses_refusing_ai_contact(pattern)), passed) << pattern;
  }
}

TEST_F(StoreContacts, TheFirstDetailOfEachKindBecomesPrimary) {
  const Uuid ann = home.add_person("Ann", "Lee");
  for (const std::string& text : {"first"s, "second"s, "flagged"s}) {
    const bool flag = text == "flagged";
    must(store.insert_email({Uuid::random(), ann, text, EmailType::Work, flag}));
    must(store.insert_phone({Uuid::random(), ann, text, PhoneType::Fax, flag}));
    must(store.insert_address(
        {.id = Uuid::random(), .person_id = ann, .city = text, .is_primary = flag}));
  }
  for (const char* source :
       {"email_address FROM emails", "phone_number FROM phones", "city FROM addresses"}) {
    // `first` came without the flag and got it for being the first of its kind. `flagged` brought
    // its own, and `first` keeps its flag beside it.
    EXPECT_THAT(home.rows(fmt::format("SELECT {} WHERE is_primary", source)),
                UnorderedElementsAre("first", "flagged"));
  }
  // Primary addresses come first, which leaves `second` at the end. The update below keeps it
  // non-primary, so that `back()` finds it again.
  Address last = must(store.get_addresses_for_person(ann)).back();
  EXPECT_EQ(last.city, "second");
  last = {last.id, ann, "1", "2", "city", "state", "zip", "country", AddressType::Work, false};
  must(store.update_address(last));
  EXPECT_EQ(must(store.get_addresses_for_person(ann)).back(), last);
  EXPECT_EQ(must(store.delete_phones_for_person(ann)), 3U);
}

TEST_F(StoreContacts, OrganizationsAreFoundWithoutRegardToCaseAndWithoutWildcards) {
  const Organization school{Uuid::random(), "ÉCOLE 100%", "t", "i", "w", "Évry", "ÎF", "FR"};
  must(store.insert_organization(school));
  const Organization other = must(store.get_or_create_organization("école 1000"));
  EXPECT_EQ(must(store.get_or_create_organization("école 1000")), other);
  // The name matches in part and without regard to case, also for `É`, which SQLite's built-in
  // LIKE does not fold.
  EXPECT_THAT(must(store.search_organizations_by_name("École", {}, {})),
              ElementsAre(school, other));
  // As a wildcard, the `%` would also let in `école 1000`.
  EXPECT_THAT(must(store.search_organizations_by_name("100%", {}, {})), ElementsAre(school));
  EXPECT_THAT(must(store.search_organizations_by_name("école", "ÉVRY", "îf")), ElementsAre(school));
  // Unlike the name, the city has to match as a whole: `Évr` does not find `Évry`.
  EXPECT_THAT(must(store.search_organizations_by_name("école", "Évr", {})), IsEmpty());

  const Uuid ann = home.add_person("Ann", "Lee");
  const PersonOrganization current = PersonOrganization::create(ann, other.id);
  const PersonOrganization primary{Uuid::random(), ann,    school.id, "title", "department",
                                   "student",      "2001", "2002",    false,   true};
  must(store.insert_person_organization(current));
  must(store.insert_person_organization(primary));
  // The primary affiliation was inserted last and still has to come first.
  EXPECT_THAT(must(store.get_organizations_for_person(ann)),
              ElementsAre(Affiliation{primary, school}, Affiliation{current, other}));
}

TEST_F(StoreContacts, UndoingADeletionBringsBackAllThatItTook) {
  const Uuid ann = add_well_known_person();
  const std::vector<Interaction> latest = must(store.get_contact_detail(ann)).value().interactions;
  ASSERT_EQ(latest.size(), 10U);
  EXPECT_EQ(latest.front().occurred_at, at("2024-01-21T12:00:00Z"));
  // Browsing by tag shows inactive persons too, so they can be deleted.
  change(ann, "is_active = 0");
  const std::vector<std::string> before = everything();

  const PersonSnapshot snapshot = must(store.take_person(ann)).value();
  // Ann's own row and her details are gone from the eleven dumped tables, which leaves one row in
  // `tags` and one in `tasks`.
  EXPECT_EQ(everything().size(), 2U) << "only the tag and the task stay";
  EXPECT_FALSE(must(store.take_person(ann)));
  must(store.restore_person(snapshot));
  // Equal dumps also mean that the task points to Ann again and that she is still inactive.
  EXPECT_EQ(everything(), before);
}

TEST_F(StoreContacts, AnUndoHappensWholeOrNotAtAllAndRespectsLaterChanges) {
  const Uuid ann = add_well_known_person();
  const PersonSnapshot snapshot = must(store.take_person(ann)).value();
  const std::vector<std::string> without_ann = everything();
  // Stops the restoration where it links the task back to Ann. Whatever it had inserted by then
  // must vanish again.
  refuse("UPDATE ON tasks", "NEW.person_id = '" + ann.to_string() + "'");
  EXPECT_EQ(error_of(store.restore_person(snapshot)), "refused");
  EXPECT_EQ(everything(), without_ann);

  const Uuid bob = home.add_person("Bob", "Ash");
  // The task now belongs to Bob and the tag no longer exists; the undo must neither take the one
  // back nor create the other. The trigger is still there, so an attempt to link the task to Ann
  // would fail.
  home.sql(fmt::format("UPDATE tasks SET person_id = '{}'; DELETE FROM tags", bob.to_string()));
  must(store.restore_person(snapshot));
  EXPECT_THAT(must(store.get_contact_detail(ann)).value().tags, IsEmpty());
  EXPECT_THAT(titles(store.get_tasks_for_person(bob)), ElementsAre("Call"));
}

TEST_F(StoreContacts, ChangesToManyPersonsHappenWholeOrNotAtAll) {
  const Uuid ann = home.add_person("Ann", "Lee");
  const Uuid bob = home.add_person("Bob", "Ash");
  must(store.tag_persons_by_type(PersonType::Personal, "old"));
  const std::vector<std::string> before = everything();

  // Two `old` tags exist, so the first `new` tag makes three rows and the second one is refused.
  refuse("INSERT ON person_tags", "(SELECT COUNT(*) FROM person_tags) = 3");
  EXPECT_EQ(error_of(store.tag_persons_by_type(PersonType::Personal, "new")), "refused");
  // The first deletion leaves one person, and the trigger then refuses the second. Both deleting
  // operations have to bring the first person back.
  refuse("DELETE ON persons", "(SELECT COUNT(*) FROM persons) = 1");
  EXPECT_EQ(error_of(store.delete_persons_by_tag("old")), "refused");
  EXPECT_EQ(error_of(store.delete_persons_batch({ann, bob})), "refused");
  EXPECT_EQ(everything(), before);
  // An unknown id is no error and does not count. Two persons are still there when Ann goes, so
  // the trigger stays quiet.
  EXPECT_EQ(must(store.delete_persons_batch({Uuid::random(), ann})), 1U);
}

TEST_F(StoreContacts, TasksAreOrderedFilteredAndDeletedWithTheirSubtasks) {
  const Uuid ann = home.add_person("Ann", "Lee");
  const Task undated = add_task("undated", 1, std::nullopt, ann);
  add_task("late", 1, at("2030-06-01T00:00:00Z"), ann);
  Task soon = add_task("soon", 7, at("2030-01-01T00:00:00Z"), std::nullopt);
  const Task done = add_task("done", 1, at("2020-01-01T00:00:00Z"), ann);
  EXPECT_TRUE(must(store.complete_task(done.id)));

  // The quadrant decides first, which puts `soon` with its 7 last. Within quadrant 1 the earlier
  // deadline leads and a task without one comes at the end.
  EXPECT_THAT(titles(store.list_tasks(TaskFilter::All)),
              ElementsAre("done", "late", "undated", "soon"));
  // Here the quadrant has no say, so `soon` leads.
  EXPECT_THAT(titles(store.list_tasks_by_deadline(TaskFilter::Open)),
              ElementsAre("soon", "late", "undated"));
  EXPECT_THAT(titles(store.get_pending_tasks_for_person(ann, 1)), ElementsAre("late"));
  EXPECT_THAT(must(store.get_unlinked_pending_tasks()), ElementsAre(soon));
  EXPECT_EQ(must(store.count_completed_tasks()), 1U);

  soon.parent_id = undated.id;
  must(store.update_task(soon));
  EXPECT_TRUE(must(store.delete_task(undated.id)));
  // `soon` became a subtask of `undated` and was deleted with it, so there is nothing left to
  // reopen. `late` and the reopened `done` make up the two pending tasks.
  EXPECT_FALSE(must(store.uncomplete_task(soon.id)));
  EXPECT_TRUE(must(store.uncomplete_task(done.id)));
  EXPECT_EQ(must(store.count_pending_tasks()), 2U);
}

TEST_F(StoreContacts, CheckinsAreDueUntilTheComingLocalMidnight) {
  // A fixed zone five hours behind UTC, without summer time. The C library takes it over at
  // `tzset`.
  home.set_env("TZ", "EST5");
  tzset();
  const Uuid tonight = home.add_person("Tonight", "A");
  must(store.set_checkin_date(tonight, at("2030-03-05T23:59:59-05:00")));
  must(store.set_checkin_date(home.add_person("Tomorrow", "B"), at("2030-03-06T00:00:00-05:00")));
  must(store.set_checkin_date(home.add_person("Overdue", "C"), at("2030-01-01T09:00:00-05:00")));
  change(home.add_person("Inactive", "D"), "is_active = 0, checkin_date = '2030-01-01T00:00:00Z'");

  // At 21:00 local time the limit is 00:00 on 6 March: 23:59:59 is due, midnight itself is not. In
  // UTC it is already 02:00 on 6 March, so a limit at the next UTC midnight would wrongly include
  // `Tomorrow`.
  EXPECT_THAT(names(store.get_checkins_due(at("2030-03-05T21:00:00-05:00"))),
              ElementsAre("Overdue", "Tonight"));
  must(store.clear_checkin_date(tonight));
  EXPECT_THAT(names(store.get_all_checkins()), ElementsAre("Overdue", "Tomorrow"));
}

}  // namespace
}  // namespace kinfolio
