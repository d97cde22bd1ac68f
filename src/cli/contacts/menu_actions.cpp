/*
 * Each menu item first asks for a tag or a query, and then opens a contact screen with the result.
 * Backing out of a prompt gives Exit::Back, as does a notice that nothing was found, while the
 * exit of an opened screen is passed on unchanged so that Quit reaches the caller.
 */
#include "cli/contacts/menu_actions.h"

#include "base/text.h"
#include "cli/contacts/browse.h"
#include "cli/contacts/search.h"
#include "cli/ui/editors.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::menu {
namespace {

/// Keeps a line on the screen until it has been read; the menu would wipe it at once.
Result<ui::Exit> tell(std::string_view line) {
  TRY(ui::print("{}\n", line));
  ui::wait_for_continue();
  return ui::Exit::Back;
}

/// Absent when the user goes back, or has been told that there are no tags.
Result<std::optional<std::string>> pick_tag(Database& db, std::string_view message) {
  const std::vector<Tag> tags = TRY(db.list_tags());
  if (!tags.empty()) return ui::select_tag(db, message, tags, ui::CtrlC::Fails);
  TRY(tell("No tags defined yet."));
  return std::nullopt;
}

// `lowered` must already be in lower case: "ann" finds the display name "Joanna", but "Ann" would
// not. search_name is compared as stored. An absent name counts as empty text, which cannot
// contain the query, as search_contacts() lets no empty one through.
bool name_contains(const Person& person, const std::string& lowered) {
  return person.search_name.value_or("").find(lowered) != std::string::npos ||
         text::to_lower(person.display_name.value_or("")).find(lowered) != std::string::npos;
}

Result<ui::Exit> search_within_tag(Database& db, std::string_view query) {
  const std::optional<std::string> tag = TRY(pick_tag(db, "Select tag:"));
  if (!tag) return ui::Exit::Back;
  std::vector<Person> persons = TRY(db.get_persons_by_tag(*tag));
  const std::string lowered = text::to_lower(query);
  // The filter runs here on the tag's contacts, and it takes the query as one piece: "anna b" must
  // occur in a name just like that, not as two separate words.
  std::erase_if(persons, [&](const Person& person) { return !name_contains(person, lowered); });
  if (persons.empty()) return tell(fmt::format("No matches for '{}' in tag '{}'", query, *tag));
  return list::run_browse(db, persons, list::View::Card);
}

// Without a field, run_search() looks at the query itself for " in " and " at ". The tag field
// does not come here, since search_contacts() handles it earlier.
std::optional<std::string> store_field(ui::SearchField field) {
  if (field == ui::SearchField::Name) return "name";
  if (field == ui::SearchField::City) return "city";
  if (field == ui::SearchField::State) return "state";
  return std::nullopt;
}

}  // namespace

Result<ui::Exit> browse_by_tag(Database& db) {
  const std::optional<std::string> tag = TRY(pick_tag(db, "Select a tag:"));
  if (!tag) return ui::Exit::Back;
  const std::vector<Person> persons = TRY(db.get_persons_by_tag(*tag));
  if (persons.empty()) return tell(fmt::format("No contacts with tag '{}'", *tag));
  return list::run_browse(db, persons, list::View::Card);
}

Result<ui::Exit> search_contacts(Database& db) {
  const std::optional<ui::SearchRequest> request = TRY(ui::search_input_combined("search: "));
  if (!request) return ui::Exit::Back;
  const std::string query(text::trim(request->query));
  // This comes before the tag test, so an empty query lists all contacts whichever field was
  // chosen.
  if (query.empty()) return list::browse_all(db, list::View::Table);
  if (request->field == ui::SearchField::Tag) return search_within_tag(db, query);
  return search::run_search(db, {.query = query, .field = store_field(request->field)});
}

}  // namespace kinfolio::cli::menu
