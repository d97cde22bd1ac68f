/*
 * Decides from the arguments and the query text which database search to run: missing details, one
 * field, plain words, or words sorted by markers. Contacts that are found go to the review, while
 * an empty query or result prints one line and returns Exit::Back.
 */
#include "cli/contacts/search.h"

#include <array>

#include "base/text.h"
#include "cli/contacts/query.h"
#include "cli/contacts/review.h"

namespace kinfolio::cli::search {
namespace {

struct MissingKind {
  std::string_view name;
  std::string_view description;
  Result<std::vector<Person>> (Database::*find)(uint32_t limit);
};

// Another kind needs a row here and a mention in the failure text of run_missing_search().
constexpr std::array kMissingKinds{
    MissingKind{"email", "an email address", &Database::find_persons_missing_email},
    MissingKind{"phone", "a phone number", &Database::find_persons_missing_phone},
    MissingKind{"contact", "contact info", &Database::find_persons_missing_both},
};

Result<ui::Exit> finish_with(std::string_view line) {
  TRY(ui::print("{}\n", line));
  return ui::Exit::Back;
}

/// `query` is trimmed and not empty.
Result<std::vector<Person>> find_matches(Database& db, std::string_view query,
                                         const std::optional<std::string>& field, Case match) {
  // A given field wins over the markers: with the field "name", "anna in boston" is searched as
  // three plain words.
  if (field) return db.search_persons_by_field(text::split_words(query), *field, match, kNoLimit);
  if (!is_natural_query(query)) {
    return db.search_persons_multi(text::split_words(query), match, kNoLimit);
  }
  const ParsedQuery parsed = parse_natural_query(query);
  return db.search_persons_natural(parsed.name_terms, parsed.location_terms, parsed.org_terms,
                                   match, kNoLimit);
}

}  // namespace

Result<ui::Exit> run_search(Database& db, const SearchArgs& args) {
  if (args.missing) return run_missing_search(db, *args.missing);
  std::string_view query = text::trim(args.query);
  // Compared exactly, so "Email:missing" is searched for as ordinary text.
  if (query == "email:missing") return run_missing_search(db, "email");
  if (query == "phone:missing") return run_missing_search(db, "phone");

  std::optional<std::string> field = args.field;
  // "#boston" becomes "boston" in the field "city", and "@anna" becomes "anna" in "name". The
  // prefix replaces any field from the arguments.
  if (query.starts_with('#') || query.starts_with('@')) {
    field = query.starts_with('#') ? "city" : "name";
    query = text::trim(query.substr(1));
  }
  // Tested after the prefix is gone, so that "#" alone counts as empty too; find_matches() relies
  // on this.
  if (query.empty()) return finish_with("No query.");

  const Case match = args.case_sensitive ? Case::Sensitive : Case::Ignore;
  const std::vector<Person> matches = TRY(find_matches(db, query, field, match));
  if (matches.empty()) return finish_with("No matches.");
  return run_search_review_mode(db, matches);
}

Result<ui::Exit> run_missing_search(Database& db, std::string_view kind) {
  const std::string name = text::to_lower(kind);
  for (const MissingKind& missing : kMissingKinds) {
    if (missing.name != name) continue;
    // The parentheses are needed, because a call binds tighter than `.*`.
    const std::vector<Person> persons = TRY((db.*missing.find)(kNoLimit));
    if (!persons.empty()) return run_search_review_mode(db, persons);
    return finish_with(fmt::format("All contacts have {}.", missing.description));
  }
  return fail(R"(Invalid --missing value: "{}". Use "phone", "email", or "contact".)", kind);
}

}  // namespace kinfolio::cli::search
