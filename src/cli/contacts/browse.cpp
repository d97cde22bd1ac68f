/*
 * Chooses the persons for the contact browser and hands them to `run_browse`, either by the
 * options of the command or as the plain list of contacts.
 */
#include "cli/contacts/browse.h"

#include "base/text.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::list {
namespace {

constexpr uint32_t kFetchLimit = 10'000;

Result<std::string> pick_tag(Database& db) {
  const std::vector<Tag> tags = TRY(db.list_tags());
  if (tags.empty()) {
    return fail("No tags defined. Use 'kinfolio tag tag-business <name>' to create one.");
  }
  const auto name = TRY(ui::select_tag(db, "Select a tag:", tags, ui::CtrlC::Fails));
  // Leaving the picker without a choice ends the command here, before a browser is opened.
  if (!name) return ui::canceled();
  return *name;
}

// The first option that is set wins and the rest are ignored: with both `missing_email` and a
// search, the search has no effect. A tag option without a name leads to the picker.
Result<std::vector<Person>> choose_persons(Database& db, const BrowseArgs& args) {
  if (args.missing_email) return db.find_persons_missing_email(kFetchLimit);
  if (args.missing_phone) return db.find_persons_missing_phone(kFetchLimit);
  if (args.search) {
    return db.search_persons_multi(text::split_words(*args.search), Case::Ignore, kFetchLimit);
  }
  if (!args.tag) return db.list_persons(kFetchLimit, 0);
  if (args.tag->name) return db.get_persons_by_tag(*args.tag->name);
  return db.get_persons_by_tag(TRY(pick_tag(db)));
}

}  // namespace

Result<ui::Exit> run_browse_command(Database& db, const BrowseArgs& args) {
  return run_browse(db, TRY(choose_persons(db, args)), View::Card);
}

Result<ui::Exit> browse_all(Database& db, View view) {
  return run_browse(db, TRY(db.list_persons(kFetchLimit, 0)), view);
}

}  // namespace kinfolio::cli::list
