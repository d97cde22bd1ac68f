/*
 * Queries a test's store for damage and turns each offending row into a labelled line, so an empty
 * list means that every check passed. It also settles how often a test kills the program.
 */
#include "support/store_checks.h"

#include "base/text.h"
#include "platform/paths.h"

namespace kinfolio::test {

std::vector<std::string> store_faults(Home& home, ContactShape shape) {
  std::vector<std::string> faults;
  const auto add = [&](std::string_view kind, const std::vector<std::string>& rows) {
    for (const std::string& row : rows) faults.push_back(fmt::format("{}: {}", kind, row));
  };
  std::vector<std::string> integrity = home.rows("PRAGMA integrity_check");
  // An intact file gives the single row "ok"; foreign_key_check gives no rows instead.
  if (integrity == std::vector<std::string>{"ok"}) integrity.clear();
  add("integrity", integrity);
  add("reference", home.rows("PRAGMA foreign_key_check"));
  // With the default shape, a contact without a phone counts as (1, 0, 1, 0), differs from (1, 1,
  // 1, 0) and is listed.
  add("half-written contact",
      home.rows(
          fmt::format("SELECT * FROM (SELECT display_name,"
                      " (SELECT COUNT(*) FROM emails WHERE person_id = p.id) AS e,"
                      " (SELECT COUNT(*) FROM phones WHERE person_id = p.id) AS n,"
                      " (SELECT COUNT(*) FROM addresses WHERE person_id = p.id) AS a,"
                      " (SELECT COUNT(*) FROM person_organizations WHERE person_id = p.id) AS o"
                      " FROM persons p) WHERE (e, n, a, o) != ({}, {}, {}, {})",
                      shape.emails, shape.phones, shape.addresses, shape.organizations)));
  // The counts above start from persons, so they cannot see an organization without links.
  if (shape.organizations > 0) {
    add("half-written organization",
        home.rows("SELECT name FROM organizations WHERE id NOT IN "
                  "(SELECT organization_id FROM person_organizations)"));
  }
  return faults;
}

int kill_rounds(int usual) {
  // An unset variable and text that is no integer both give `usual`.
  const std::optional<std::string> asked = platform::environment_variable("KINFOLIO_KILL_ROUNDS");
  return text::parse_integer<int>(asked.value_or("")).value_or(usual);
}

}  // namespace kinfolio::test
