/*
 * Measures starting, searching and listing with 100,000 contacts in the store. The start is set
 * against a bare `--version`, and the rest against the sqlite3 shell running plain statements on
 * the same file. The store is filled and committed first, because the program and the shell read
 * it from processes of their own.
 */
#include "harness.h"

namespace kinfolio::bench {
namespace {

using test::must;

constexpr size_t kContacts = 100'000;
constexpr size_t kStartRuns = 101;
constexpr size_t kSearchRuns = 9;
constexpr double kListMegabytes = 256;

// The leading % rules out an index, so each statement scans its table. No sample contact contains
// "zebra", so nothing ends a search early.
constexpr const char* kOneLikePass = R"(
  SELECT COUNT(*) FROM persons WHERE search_name LIKE '%zebra%' OR notes LIKE '%zebra%';
  SELECT COUNT(*) FROM emails WHERE email_address LIKE '%zebra%';
  SELECT COUNT(*) FROM addresses WHERE city LIKE '%zebra%' OR state LIKE '%zebra%';
  SELECT COUNT(*) FROM organizations WHERE name LIKE '%zebra%';
)";

// Picks the primary entry of each kind with a subquery per contact. The limit is the largest
// 32-bit number, far above the count of contacts.
constexpr const char* kPlainContactTable = R"(
  SELECT p.id, p.display_name,
    (SELECT email_address FROM emails WHERE person_id = p.id ORDER BY is_primary DESC LIMIT 1),
    (SELECT phone_number FROM phones WHERE person_id = p.id ORDER BY is_primary DESC LIMIT 1),
    (SELECT city FROM addresses WHERE person_id = p.id ORDER BY is_primary DESC LIMIT 1),
    (SELECT state FROM addresses WHERE person_id = p.id ORDER BY is_primary DESC LIMIT 1),
    (SELECT po.title FROM person_organizations po
     WHERE po.person_id = p.id ORDER BY po.is_primary DESC LIMIT 1),
    (SELECT o.name FROM person_organizations po JOIN organizations o ON o.id = po.organization_id
     WHERE po.person_id = p.id ORDER BY po.is_primary DESC LIMIT 1)
  FROM persons p WHERE p.is_active = 1 ORDER BY p.sort_name ASC LIMIT 4294967295 OFFSET 0;
)";

void measure_start() {
  report({"tag list / --version", time_kinfolio({"tag", "list"}, {.count = kStartRuns}),
          time_kinfolio({"--version"}, {.count = kStartRuns}), 1.5});
}

void measure_searches(Database& db) {
  const Runs runs{.count = kSearchRuns};
  // Measured once and shared by the three rows below.
  const Measurement floor = time_sqlite(store_file(), kOneLikePass, runs);
  report(
      {"search without hits / one LIKE pass", time_kinfolio({"search", "zebra"}, runs), floor, 2});
  // A hit would open the review, which needs a terminal, so these two stop at the store.
  const auto time_search = [&](const Terms& terms) {
    // Runs within this process, so unlike the floor it includes no program start.
    return time_function([&] { must(db.search_persons_multi(terms, Case::Ignore, kNoLimit)); },
                         runs);
  };
  // Contact 50,000, whose family name "Baholfenstaba" no other contact has.
  const std::string family = sample_contact(kContacts / 2).family;
  report({"store search, one hit / one LIKE pass", time_search({family}), floor, 2});
  // Every sample e-mail address contains "example.org", so the first term matches all contacts and
  // only the second narrows them to one.
  report({"store search, common and rare word / one LIKE pass",
          time_search({"example.org", family}), floor, 2});
}

void measure_store() {
  test::Home home;
  fill_store(home.db(), kContacts);
  measure_start();
  measure_searches(home.db());
  // A target below 1 asks the program to beat the plain statement, by a quarter of its time.
  report({"list --all, 100,000 contacts / the plain statement", time_kinfolio({"list", "--all"}),
          time_sqlite(store_file(), kPlainContactTable), 0.75, kListMegabytes});
}

const Group group("store", measure_store);

}  // namespace
}  // namespace kinfolio::bench
