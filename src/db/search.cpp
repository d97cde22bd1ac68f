#include <algorithm>
#include <array>

#include "base/text.h"
#include "db/database.h"
#include "db/person_rows.h"

// A person is found when all terms match within one combination of the person with one of their
// e-mail addresses, one of their addresses and one of their organizations. Building those
// combinations for everyone is slow, so one pass over each table first finds the persons whom the
// rarest term matches, and only their combinations are tested.
namespace kinfolio {
namespace {

enum Column : uint8_t {
  kName = 1,
  kNotes = 2,
  kEmail = 4,
  kCity = 8,
  kState = 16,
  kOrganization = 32,
};
/// A set of `Column`.
using Columns = int;

constexpr Columns kGeneral = kName | kNotes | kEmail;
constexpr Columns kLocation = kCity | kState;
constexpr Columns kEverywhere = kGeneral | kLocation | kOrganization;

struct ColumnName {
  Column column;
  std::string_view ignoring_case;
  std::string_view exact;
};

constexpr std::array<ColumnName, 6> kColumnNames = {{
    {kName, "p.search_name", "p.display_name"},
    {kNotes, "p.notes", "p.notes"},
    {kEmail, "e.email_address", "e.email_address"},
    {kCity, "a.city", "a.city"},
    {kState, "a.state", "a.state"},
    {kOrganization, "o.name", "o.name"},
}};

struct Table {
  Columns columns;
  std::string_view name;
  std::string_view alias;
  /// Gives the persons of the rows that pass the test in the braces.
  std::string_view owners;
  /// Leads from a person to their rows.
  std::string_view join;
};

constexpr std::array<Table, 4> kTables = {{
    {kName | kNotes, "persons", "p", "SELECT p.id FROM persons p WHERE {}", ""},
    {kEmail, "emails", "e", "SELECT e.person_id FROM emails e WHERE {}",
     " LEFT JOIN emails e ON e.person_id = p.id"},
    {kLocation, "addresses", "a", "SELECT a.person_id FROM addresses a WHERE {}",
     " LEFT JOIN addresses a ON a.person_id = p.id"},
    // No index leads from an organization to its links: they are read only if any matched.
    {kOrganization, "organizations", "o",
     "SELECT person_id FROM (WITH matched AS MATERIALIZED (SELECT o.id FROM organizations o WHERE "
     "{}) "
     "SELECT person_id FROM person_organizations "
     "WHERE EXISTS (SELECT 1 FROM matched) AND +organization_id IN matched)",
     " LEFT JOIN person_organizations po ON po.person_id = p.id"
     " LEFT JOIN organizations o ON o.id = po.organization_id"},
}};

constexpr std::array<std::pair<std::string_view, Columns>, 6> kFields = {{
    {"name", kName},
    {"city", kCity},
    {"state", kState},
    {"address", kLocation},
    {"note", kNotes},
    {"notes", kNotes},
}};

/// How many rows of each table are looked at to tell a rare term from a common one.
constexpr int kSampleRows = 500;

struct Term {
  /// In lower case when case is ignored.
  std::string text;
  Columns columns;
  Case match;
};

struct TermGroup {
  const Terms& texts;
  Columns columns;
};

/// The test of a term, bound as that parameter, on those of its columns that are among `within`.
std::string test_of(const Term& term, size_t parameter, Columns within = kEverywhere) {
  std::vector<std::string> tests;
  for (const ColumnName& name : kColumnNames) {
    if ((name.column & term.columns & within) == 0) continue;
    tests.push_back(term.match == Case::Ignore
                        ? fmt::format("lower_contains({}, ?{})", name.ignoring_case, parameter)
                        : fmt::format("instr({}, ?{})", name.exact, parameter));
  }
  return fmt::format("({})", text::join(tests, " OR "));
}

Result<int64_t> count_sample_hits(db::Connection& connection, const Term& term) {
  int64_t hits = 0;
  for (const Table& table : kTables) {
    if ((table.columns & term.columns) == 0) continue;
    const std::string sql =
        fmt::format("SELECT COUNT(*) FROM (SELECT * FROM {} LIMIT {}) {} WHERE {}", table.name,
                    kSampleRows, table.alias, test_of(term, 1, table.columns));
    hits += TRY(connection.query(sql, term.text).integer());
  }
  return hits;
}

Result<void> put_rarest_first(db::Connection& connection, std::vector<Term>& terms) {
  if (terms.size() == 1) return {};
  std::vector<int64_t> hits;
  hits.reserve(terms.size());
  for (const Term& term : terms) hits.push_back(TRY(count_sample_hits(connection, term)));
  const auto rarest = std::min_element(hits.begin(), hits.end()) - hits.begin();
  std::iter_swap(terms.begin(), terms.begin() + rarest);
  return {};
}

/// Selects the persons whom the term, bound as the first parameter, matches.
std::string select_candidates(const Term& term) {
  std::vector<std::string> selects;
  for (const Table& table : kTables) {
    if ((table.columns & term.columns) == 0) continue;
    selects.push_back(fmt::format(fmt::runtime(table.owners), test_of(term, 1, table.columns)));
  }
  return text::join(selects, " UNION ALL ");
}

/// Whether one combination of the rows of the person `p` passes all terms.
std::string test_together(const std::vector<Term>& terms) {
  std::vector<std::string> tests;
  Columns tested = 0;
  for (const Term& term : terms) {
    tests.push_back(test_of(term, tests.size() + 1));
    tested |= term.columns;
  }
  std::string joins;
  for (const Table& table : kTables) {
    if ((table.columns & tested) != 0) joins += table.join;
  }
  return fmt::format("EXISTS (SELECT 1 FROM (SELECT 1){} WHERE {})", joins,
                     text::join(tests, " AND "));
}

Result<std::vector<Person>> search(db::Connection& connection,
                                   std::initializer_list<TermGroup> groups, Case match,
                                   uint32_t limit) {
  std::vector<Term> terms;
  for (const TermGroup& group : groups) {
    for (const std::string& given : group.texts) {
      terms.push_back(
          {match == Case::Ignore ? text::to_lower(given) : given, group.columns, match});
    }
  }
  if (terms.empty()) return std::vector<Person>();
  TRY(put_rarest_first(connection, terms));

  // The plus sign keeps SQLite on the candidates instead of on all active persons.
  db::Query query = connection.query(db::select_persons(fmt::format(
      "FROM persons p WHERE p.id IN ({}) AND +p.is_active = 1 AND {} ORDER BY {} LIMIT ?{}",
      select_candidates(terms.front()), terms.size() > 1 ? test_together(terms) : "TRUE",
      db::person_order(), terms.size() + 1)));
  for (const Term& term : terms) query.bind(term.text);
  return query.bind(limit).all(db::row_to_person);
}

Result<std::vector<Person>> find_without_rows_in(db::Connection& connection,
                                                 std::initializer_list<std::string_view> tables,
                                                 uint32_t limit) {
  std::string sql = db::select_persons("FROM persons p WHERE p.is_active = 1");
  for (const std::string_view table : tables) {
    sql += fmt::format(" AND NOT EXISTS (SELECT 1 FROM {} WHERE person_id = p.id)", table);
  }
  sql += fmt::format(" ORDER BY {} LIMIT ?", db::person_order());
  return connection.query(sql, limit).all(db::row_to_person);
}

}  // namespace

Result<std::vector<Person>> Database::search_persons_multi(const Terms& terms, Case match,
                                                           uint32_t limit) {
  return search(connection_, {{terms, kEverywhere}}, match, limit);
}

Result<std::vector<Person>> Database::search_persons_natural(const Terms& general,
                                                             const Terms& location,
                                                             const Terms& organization, Case match,
                                                             uint32_t limit) {
  return search(connection_,
                {{general, kGeneral}, {location, kLocation}, {organization, kOrganization}}, match,
                limit);
}

Result<std::vector<Person>> Database::search_persons_by_field(const Terms& terms,
                                                              std::string_view field, Case match,
                                                              uint32_t limit) {
  if (terms.empty()) return std::vector<Person>();
  const std::string wanted = text::to_lower(field);
  for (const auto& [name, columns] : kFields) {
    if (name == wanted) return search(connection_, {{terms, columns}}, match, limit);
  }
  return fail(R"(Invalid --field value: "{}". Use "name", "city", "state", "address", or "note".)",
              field);
}

Result<std::vector<Person>> Database::find_persons_missing_email(uint32_t limit) {
  return find_without_rows_in(connection_, {"emails"}, limit);
}

Result<std::vector<Person>> Database::find_persons_missing_phone(uint32_t limit) {
  return find_without_rows_in(connection_, {"phones"}, limit);
}

Result<std::vector<Person>> Database::find_persons_missing_both(uint32_t limit) {
  return find_without_rows_in(connection_, {"phones", "emails"}, limit);
}

}  // namespace kinfolio
