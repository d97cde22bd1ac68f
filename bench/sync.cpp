/*
 * Times syncing a generated address book of 10,000 and then 20,000 contacts, each twice: first
 * after a reset of the store, then again over what the first pass left. As a floor, the rows of
 * the 10,000-contact store are dumped as SQL through the `sqlite3` shell and replayed without the
 * program. The steps share one store file, so the floor has to be taken between the two syncs.
 */
#include "base/text.h"
#include "harness.h"
#include "platform/process.h"

namespace kinfolio::bench {
namespace {

// The doubled braces are how fmt writes literal ones. Sample fields go into the JSON unescaped, so
// they must hold no quotes or backslashes. Identifiers are random, so two books share none, even
// for the same sample contacts.
void write_address_book(test::Home& home, size_t count) {
  std::vector<std::string> contacts;
  for (size_t i = 0; i < count; ++i) {
    const SampleContact c = sample_contact(i);
    contacts.push_back(fmt::format(
        R"({{"identifier":"{}:ABPerson","given_name":"{}","family_name":"{}",)"
        R"("organization_name":"{}","birthday":{{"year":1990,"month":3,"day":7}},)"
        R"("emails":[{{"label":"Work","value":"{}"}}],"phones":[{{"label":"Home","value":"{}"}}],)"
        R"("postal_addresses":[{{"street":"{}","city":"{}","state":"{}","postal_code":"{}"}}]}})",
        Uuid::random().to_string(), c.given, c.family, c.organization, c.email, c.phone, c.street,
        c.city, c.state, c.postal_code));
  }
  const std::string book = fmt::format(R"({{"contacts":[{}]}})", text::join(contacts, ","));
  home.set_env("KINFOLIO_ADDRESS_BOOK", home.write("book.json", book).string());
}

// `mode` is a dot command that sets the output format before `query` runs. A failed shell throws,
// so no benchmark goes on with a partial script.
std::string ask_shell(const std::string& mode, const std::string& query) {
  const auto shell = test::must(platform::run_program({"sqlite3", store_file(), mode, query}));
  if (!shell.succeeded) throw std::runtime_error(shell.err);
  return shell.out;
}

/// The statements that insert what the tables hold now.
std::string inserts(std::initializer_list<std::string> tables) {
  std::string script;
  for (const std::string& table : tables) {
    script += ask_shell(".mode insert " + table, "SELECT * FROM " + table);
  }
  return script;
}

// SQL that writes SQL: `%Q` quotes each value as a literal and turns a null into NULL, so the
// output can be run as it stands. Each person yields one UPDATE and three DELETEs.
std::string updates_and_deletions() {
  return ask_shell(".mode list", R"(
      SELECT printf('UPDATE persons SET name_given = %Q, name_family = %Q, display_name = %Q,
                       sort_name = %Q, search_name = %Q, updated_at = datetime() WHERE id = %Q;
                     DELETE FROM emails WHERE person_id = %Q;
                     DELETE FROM phones WHERE person_id = %Q;
                     DELETE FROM addresses WHERE person_id = %Q;',
                    name_given, name_family, display_name, sort_name, search_name, id, id, id, id)
      FROM persons)");
}

struct Passes {
  Measurement first;
  Measurement second;
};

Passes time_sync(test::Home& home, size_t count) {
  write_address_book(home, count);
  // Braced initializers run in order, so the second pass finds the store that the first one
  // filled.
  return {.first = time_kinfolio({"sync", "mac"}, {.prepare = reset_store}),
          .second = time_kinfolio({"sync", "mac"})};
}

Passes time_same_writes() {
  const std::string details = inserts({"emails", "phones", "addresses"});
  const std::string first =
      inserts({"persons", "organizations", "person_organizations", "special_dates"}) + details;
  // The deletions come before `details`, which then puts back the very rows that were deleted.
  const std::string second = updates_and_deletions() + details;
  // Both scripts are complete by now, because preparing the first run resets the store they were
  // read from. One transaction around each script keeps SQLite from committing every statement
  // separately.
  return {
      .first = time_sqlite(store_file(), "BEGIN;" + first + "COMMIT;", {.prepare = reset_store}),
      .second = time_sqlite(store_file(), "BEGIN;" + second + "COMMIT;")};
}

void measure_sync() {
  test::Home home;
  const Passes small = time_sync(home, 10'000);
  // Has to run before the larger sync, while the store still holds 10,000 contacts.
  const Passes floor = time_same_writes();
  const Passes large = time_sync(home, 20'000);
  report({"sync: 10,000 contacts, first time", small.first, floor.first, 3});
  report({"sync: 10,000 contacts, second time", small.second, floor.second, 3});
  report({"sync: 20,000 against 10,000, first time", large.first, small.first, 2.5});
  report({"sync: 20,000 against 10,000, second time", large.second, small.second, 2.5});
}

const Group group("sync", measure_sync);

}  // namespace
}  // namespace kinfolio::bench
