/*
 * Checks the store's person searches, finders of missing details, contact table and display
 * information against slow, literal SQL. plain_tests turns terms into conditions, plain_search
 * puts them behind one wide join, and plain_table spells out the table. These comparisons run on a
 * seeded crowd of 150 persons, which a test must add before its first query. Accents, wildcards
 * and empty input get small tests with hand-written answers instead.
 */
#include <random>

#include "base/text.h"

#include "support/home.h"

namespace kinfolio {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> ids(Result<std::vector<Person>> persons) {
  std::vector<std::string> texts;
  for (const Person& person : must(std::move(persons))) texts.push_back(person.id.to_string());
  return texts;
}

/// One test for each term, on any of the columns. For terms without wildcards, in ASCII.
std::string plain_tests(const Terms& terms, const std::vector<std::string>& columns, Case match) {
  // Terms are joined by AND, columns by OR. The leading FALSE lets each column add the same OR
  // prefix: the term "ltd" on o.name gives " AND (FALSE OR o.name LIKE '%ltd%')". No terms give an
  // empty string, which restricts nothing.
  std::string sql;
  for (const std::string& term : terms) {
    sql += " AND (FALSE";
    for (const std::string& column : columns) {
      // SQLite's LIKE ignores ASCII case and GLOB respects it. "name" is not used as a column
      // here; it picks search_name for the first and display_name for the second. Terms go in
      // unescaped, so a quote would break the statement.
      sql +=
          match == Case::Ignore
              ? fmt::format(" OR {} LIKE '%{}%'", column == "name" ? "p.search_name" : column, term)
              : fmt::format(" OR {} GLOB '*{}*'", column == "name" ? "p.display_name" : column,
                            term);
    }
    sql += ")";
  }
  return sql;
}

/// The fast queries are checked against the plain statements that say what they mean.
class StoreSearch : public test::HomeTest {
 protected:
  /// Persons made of few words, so that they tie in every order and match in every column.
  void add_crowd() {
    std::minstd_rand random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same crowd every time
    const auto word = [&] { return kWords[random() % kWords.size()]; };
    const auto one_in = [&](unsigned count) { return random() % count == 0; };
    const auto maybe_word = [&] { return one_in(3) ? std::nullopt : std::optional(word()); };
    db::Transaction transaction = must(store.begin());
    for (int i = 0; i < 150; ++i) {
      Person person = Person::create();
      person.name_given = maybe_word();
      person.notes = maybe_word();
      person.is_active = !one_in(10);
      // Five stamps for 150 persons put thirty on each: i = 7 and i = 12 both get 2.
      person.created_at = Timestamp{i % 5};
      if (!one_in(10)) person.compute_names();
      must(store.insert_person(person));
      // Up to three of each detail per person make the join multiply: three emails, three
      // addresses and three employers give 27 rows, which must still count as one person.
      for (const char* suffix : {" Inc", " Ltd", " Co"}) {
        const Uuid id = person.id;
        if (one_in(2)) must(store.insert_email({Uuid::random(), id, word(), {}, one_in(3)}));
        if (one_in(2)) must(store.insert_phone({Uuid::random(), id, word(), {}, one_in(3)}));
        if (one_in(2))
          must(store.insert_address({Uuid::random(), id, {}, {}, maybe_word(), maybe_word()}));
        if (one_in(2)) continue;
        const Uuid employer = must(store.get_or_create_organization(word() + suffix)).id;
        must(store.insert_person_organization({.id = Uuid::random(),
                                               .person_id = id,
                                               .organization_id = employer,
                                               .title = maybe_word(),
                                               .is_primary = one_in(3)}));
      }
    }
    must(transaction.commit());
  }

  std::vector<std::string> plain_search(const std::string& tests, uint32_t limit = kNoLimit) {
    // Left joins keep persons who lack a detail. sort_name is the sole key, so the order among
    // equal names is whatever this statement yields, and the fast query must match that too.
    return home.rows(
        fmt::format("SELECT DISTINCT p.id FROM persons p LEFT JOIN emails e ON e.person_id = p.id "
                    "LEFT JOIN addresses a ON a.person_id = p.id "
                    "LEFT JOIN person_organizations po ON po.person_id = p.id "
                    "LEFT JOIN organizations o ON o.id = po.organization_id "
                    "WHERE p.is_active = 1 {} ORDER BY p.sort_name LIMIT {}",
                    tests, limit));
  }

  std::vector<std::string> plain_table(std::string_view order_and_range) {
    // The order and range apply inside parts; {0} picks one detail of each kind, a primary one
    // first. Joining text with NULL gives NULL, so coalesce falls through: title elm and employer
    // Oak Inc give "elm at Oak Inc", no title gives "Oak Inc". Without a shown name the employer
    // becomes the name, and its own column turns into '-'.
    return home.rows(fmt::format(
        "WITH parts AS (SELECT id, nullif(display_name, '') AS shown, "
        "(SELECT email_address FROM emails {0}) AS email, (SELECT phone_number FROM phones {0}) AS "
        "phone, "
        "(SELECT coalesce(city || ', ' || state, city, state) FROM addresses {0}) AS place, "
        "(SELECT title FROM person_organizations {0}) AS title, "
        "(SELECT name FROM person_organizations JOIN organizations o ON o.id = organization_id "
        "{0}) "
        "AS org FROM persons p WHERE is_active = 1 ORDER BY {1}) "
        "SELECT id, coalesce(shown, org, 'Unknown'), "
        "iif(shown ISNULL, '-', coalesce(title || ' at ' || org, org, '-')), "
        "ifnull(email, '-'), ifnull(phone, '-'), ifnull(place, '-') FROM parts",
        "WHERE person_id = p.id ORDER BY is_primary DESC LIMIT 1", order_and_range));
  }

  std::vector<std::string> table(uint32_t limit, uint32_t offset, SortField field,
                                 SortOrder order) {
    std::vector<std::string> lines;
    for (const ContactListRow& row : must(store.list_contact_rows(limit, offset, field, order))) {
      // Reading a row alone must give the same result as reading it in the list.
      EXPECT_EQ(must(store.get_contact_row(row.id)), row);
      lines.push_back(
          text::join({row.id.to_string(), row.name, row.org_line.value_or("-"),
                      row.email.value_or("-"), row.phone.value_or("-"), row.location.value_or("-")},
                     "|"));
    }
    return lines;
  }

  size_t hits(const std::string& term, Case match) {
    return must(store.search_persons_multi({term}, match, kNoLimit)).size();
  }

  // Ash is part of ashby only when case is ignored, so the two kinds of match give different
  // answers. No word holds a quote or a wildcard, as plain_tests requires.
  static inline const Terms kWords = {"Ash", "ashby", "Birch", "CEDAR", "elm", "Fir", "Oak", "yew"};
  Database& store = home.db();
};

TEST_F(StoreSearch, GivesTheRowsOfThePlainJoinInItsOrder) {
  add_crowd();
  const std::vector<std::string> general = {"name", "e.email_address", "p.notes"};
  const std::vector<std::string> place = {"a.city", "a.state"};
  const std::vector<std::string> all = {"name",   "e.email_address", "p.notes",
                                        "a.city", "a.state",         "o.name"};
  // All terms must hold in one joined row, and such a row has one employer. So {"Inc", "Ltd"}
  // finds nobody, not even a person employed by both. The empty term matches every value that is
  // not NULL.
  const std::vector<Terms> queries = {
      {"Ash"},       {""}, {"ltd"}, {"nobody"}, {"ash", "Fir"}, {"Inc", "Ltd"}, {"r", "Oak", "yew"},
      {"e", "CEDAR"}};
  // Shows that the query of three terms has matches, so its comparisons below do not pass on two
  // empty lists.
  ASSERT_THAT(ids(store.search_persons_multi({"r", "Oak", "yew"}, Case::Sensitive, 2)),
              testing::SizeIs(2));
  for (const Case match : {Case::Ignore, Case::Sensitive}) {
    for (const Terms& terms : queries) {
      SCOPED_TRACE(text::join(terms, " "));
      // A limit of 7 must count persons after duplicates are gone, not joined rows.
      for (const uint32_t limit : {7U, kNoLimit}) {
        EXPECT_EQ(ids(store.search_persons_multi(terms, match, limit)),
                  plain_search(plain_tests(terms, all, match), limit));
      }
      EXPECT_EQ(ids(store.search_persons_natural(terms, {"r"}, {"Co"}, match, kNoLimit)),
                plain_search(plain_tests(terms, general, match) + plain_tests({"r"}, place, match) +
                             plain_tests({"Co"}, {"o.name"}, match)));
      EXPECT_EQ(ids(store.search_persons_natural({}, terms, {}, match, kNoLimit)),
                plain_search(plain_tests(terms, place, match)));
      for (const auto& [field, columns] : std::map<std::string, Terms>{{"Name", {"name"}},
                                                                       {"city", {"a.city"}},
                                                                       {"STATE", {"a.state"}},
                                                                       {"address", place},
                                                                       {"notes", {"p.notes"}}}) {
        EXPECT_EQ(ids(store.search_persons_by_field(terms, field, match, kNoLimit)),
                  plain_search(plain_tests(terms, columns, match)));
      }
    }
  }
}

TEST_F(StoreSearch, FindsThoseWhoLackADetail) {
  add_crowd();
  const std::string no_phone = " AND p.id NOT IN (SELECT person_id FROM phones)";
  // After the left join, e.id is NULL just for persons without an email; phones are not in that
  // join and need the subquery.
  EXPECT_EQ(ids(store.find_persons_missing_email(5)), plain_search(" AND e.id ISNULL", 5));
  EXPECT_EQ(ids(store.find_persons_missing_phone(kNoLimit)), plain_search(no_phone));
  EXPECT_EQ(ids(store.find_persons_missing_both(kNoLimit)),
            plain_search(no_phone + " AND e.id ISNULL"));
}

TEST_F(StoreSearch, FoldsStoredTextLikeTheTermAndKnowsNoWildcards) {
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_address(ann, "Évry", "ÎLE");
  home.add_organization(ann, R"(50%_off\ [*?])");
  for (const char* term : {"Évry", "évry", "ÉVRY", "île", "%_OFF\\"}) {
    EXPECT_EQ(hits(term, Case::Ignore), 1U) << term;
  }
  // As wildcards, the first two would match Ann. The third shows that accents count.
  for (const char* term : {"a%n", "a_n", "evry"}) EXPECT_EQ(hits(term, Case::Ignore), 0U) << term;
  EXPECT_EQ(hits("[*?]", Case::Sensitive), 1U);
  for (const char* term : {"évry", "ann", "A*n", "A?n", "[A]nn"}) {
    EXPECT_EQ(hits(term, Case::Sensitive), 0U) << term;
  }
}

TEST_F(StoreSearch, NoTermsFindNobodyAndAnUnknownFieldIsAnError) {
  home.add_person("Ann", "Lee");
  // The plain statement without conditions would list every active person; here no terms mean no
  // result. The next call shows that the field name is not judged until there is a term.
  EXPECT_THAT(ids(store.search_persons_natural({}, {}, {}, Case::Ignore, kNoLimit)), IsEmpty());
  EXPECT_THAT(ids(store.search_persons_by_field({}, "Zip", Case::Ignore, kNoLimit)), IsEmpty());
  EXPECT_EQ(error_of(store.search_persons_by_field({"a"}, "Zip", Case::Ignore, kNoLimit)),
            R"(Invalid --field value: "Zip". Use "name", "city", "state", "address", or "note".)");
}

TEST_F(StoreSearch, APageOfTheTableAndTheWholeTableAgreeWithThePlainStatement) {
  add_crowd();
  EXPECT_EQ(table(kNoLimit, 0, SortField::Name, SortOrder::Ascending),
            plain_table("sort_name LIMIT 999"));
  EXPECT_EQ(table(40, 9, SortField::Name, SortOrder::Descending),
            plain_table("sort_name DESC LIMIT 40 OFFSET 9"));
  // OFFSET needs a LIMIT in SQLite, and 999 exceeds the crowd. With only five stamps, ties must
  // fall in the same order on both sides.
  EXPECT_EQ(table(kNoLimit, 9, SortField::Created, SortOrder::Descending),
            plain_table("created_at DESC LIMIT 999 OFFSET 9"));
  EXPECT_THAT(table(10, 999, SortField::Updated, SortOrder::Ascending), IsEmpty());
}

TEST_F(StoreSearch, DisplayInformationHoldsPrimaryDetailsForAnyNumberOfPersons) {
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_email(ann, "ann@example.org");
  home.add_address(ann, "Boston", "MA");
  // Unlike the table, which falls back on other details, display information takes primary ones
  // only: the email disappears and the location stays.
  home.sql("UPDATE emails SET is_primary = 0");
  // Far more ids than the 32,766 parameters that SQLite binds by default. The constructor repeats
  // one random id, and Ann comes last, so she is found only if the whole list is worked through.
  std::vector<Uuid> asked(260'001, Uuid::random());
  asked.back() = ann;
  EXPECT_THAT(must(store.get_display_info_for_persons(asked)),
              ElementsAre(testing::Pair(ann, DisplayInfo{.location = "Boston, MA"})));
}

}  // namespace
}  // namespace kinfolio
