/*
 * Carries out the tag commands. `run_tag` unpacks the variant held in the arguments, and overload
 * resolution on its type picks the matching `run`. The handlers query or change contacts through
 * the database they are handed and report in plain lines of text. Database and terminal failures
 * go up through TRY, while a lookup that finds nothing is told to the user and counts as success.
 */
#include "cli/contacts/tag.h"

#include <algorithm>

#include "base/text.h"
#include "cli/ui/output.h"
#include "platform/terminal.h"

namespace kinfolio::cli::tag {
namespace {

constexpr size_t kShownNames = 20;

Result<void> print_nobody(std::string_view tag) {
  return ui::print("No contacts with tag '{}'\n", tag);
}

Result<void> run(Database& db, const TagList& /*args*/) {
  const std::vector<Tag> tags = TRY(db.list_tags());
  if (tags.empty()) return ui::print("No tags defined.\n");
  TRY(ui::print("Tags:\n"));
  for (const Tag& tag : tags) {
    const uint32_t count = TRY(db.count_persons_by_tag(tag.name));
    TRY(ui::print("  {} ({} contacts)\n", tag.name, count));
  }
  return {};
}

Result<void> run(Database& db, const TagBusiness& args) {
  const uint32_t count = TRY(db.tag_persons_by_type(PersonType::Business, args.tag));
  return ui::print("Tagged {} business contacts with '{}'\n", count, args.tag);
}

Result<void> run(Database& db, const TagShow& args) {
  const std::vector<Person> persons = TRY(db.get_persons_by_tag(args.tag));
  if (persons.empty()) return print_nobody(args.tag);
  ui::Page page;
  page.add("Contacts with tag '{}' ({}):\n", args.tag, persons.size());
  // `min` keeps the loop in range for short lists, and the line after it tells the rest: 23
  // persons give 20 names and "... and 3 more".
  for (size_t i = 0; i < std::min(persons.size(), kShownNames); ++i) {
    page.add("  {}\n", persons[i].display_name.value_or("(unnamed)"));
  }
  if (persons.size() > kShownNames) page.add("  ... and {} more\n", persons.size() - kShownNames);
  return ui::print(page);
}

Result<void> run(Database& db, const TagDeleteTagged& args) {
  // Counting first gives the prompt its number and skips the question when nobody has the tag.
  const uint32_t count = TRY(db.count_persons_by_tag(args.tag));
  if (count == 0) return print_nobody(args.tag);
  TRY(ui::print("This will DELETE {} contacts with tag '{}'. Type 'yes' to confirm:\n", count,
                args.tag));
  const std::string answer = TRY(platform::read_line());
  // Exactly `yes` after trimming goes on; `YES`, `y` or an empty line cancels before the deletion.
  if (text::trim(answer) != "yes") return ui::print("Cancelled.\n");
  const uint32_t deleted = TRY(db.delete_persons_by_tag(args.tag));
  return ui::print("Deleted {} contacts.\n", deleted);
}

Result<void> run(Database& db, const TagRemove& args) {
  if (!TRY(db.delete_tag(args.tag))) return ui::print("Tag '{}' not found\n", args.tag);
  return ui::print("Removed tag '{}' (contacts kept)\n", args.tag);
}

}  // namespace

Result<void> run_tag(Database& db, const TagArgs& args) {
  return std::visit([&](const auto& command) { return run(db, command); }, args.command);
}

}  // namespace kinfolio::cli::tag
