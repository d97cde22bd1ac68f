/*
 * Finds a person or a tag, with a prompt where there is a choice to make. An identifier is tried
 * as a UUID first, and otherwise split into words for a search whose matches go to
 * `select_contact`. The pickers build their labels in the order of the input, so the position that
 * the prompt gives back indexes the same vector.
 */
#include "cli/ui/pickers.h"

#include "base/text.h"

namespace kinfolio::cli::ui {
namespace {

// An empty name counts as none, so that it does not hide the next candidate.
bool is_filled(const std::optional<std::string>& name) { return name && !name->empty(); }

std::string format_person_for_select(const Person& person, const DisplayInfoMap& info) {
  const auto found = info.find(person.id);
  if (found == info.end() || !found->second.primary_email) return get_display_name(person);
  return fmt::format("{} ({})", get_display_name(person), *found->second.primary_email);
}

}  // namespace

std::string get_display_name(const Person& person) {
  if (is_filled(person.display_name)) return *person.display_name;
  if (is_filled(person.name_given) && is_filled(person.name_family)) {
    return *person.name_given + " " + *person.name_family;
  }
  // A single part, in this order of preference; given and family name are no longer both filled
  // here.
  for (const auto& name :
       {person.name_given, person.name_family, person.name_nickname, person.preferred_name}) {
    if (is_filled(name)) return *name;
  }
  return "(unnamed)";
}

// Unlike `get_display_name`, this gives an empty stored name back as it is.
std::string stored_name(const Person& person) { return person.display_name.value_or("(unnamed)"); }

Result<std::optional<Person>> select_contact(Database& db, const std::vector<Person>& persons) {
  if (persons.empty()) return std::nullopt;
  if (persons.size() == 1) return persons.front();

  std::vector<Uuid> ids;
  ids.reserve(persons.size());
  for (const Person& person : persons) ids.push_back(person.id);
  // One call for all persons, instead of one for each label.
  const DisplayInfoMap info = TRY(db.get_display_info_for_persons(ids));

  std::vector<std::string> labels;
  labels.reserve(persons.size());
  for (const Person& person : persons) labels.push_back(format_person_for_select(person, info));
  const std::optional<size_t> chosen = TRY(select("Select:", std::move(labels)));
  if (!chosen) return std::nullopt;
  return persons[*chosen];
}

Result<std::optional<Person>> find_person_by_identifier(Database& db, std::string_view identifier) {
  identifier = text::trim(identifier);
  // Text that parses as a UUID is never searched for as words, even if no person has that id.
  if (const std::optional<Uuid> id = Uuid::parse(identifier)) return db.get_person_by_id(*id);
  return select_contact(
      db, TRY(db.search_persons_multi(text::split_words(identifier), Case::Ignore, kNoLimit)));
}

Result<std::optional<std::string>> select_tag(Database& db, std::string_view message,
                                              const std::vector<Tag>& tags, CtrlC ctrl_c) {
  ListPrompt prompt{.message = std::string(message), .filter = Switch::Off, .ctrl_c = ctrl_c};
  for (const Tag& tag : tags) {
    // A count that cannot be read shows as 0 and does not stop the picker.
    prompt.options.push_back(
        fmt::format("{} ({} contacts)", tag.name, db.count_persons_by_tag(tag.name).value_or(0)));
  }
  const std::optional<size_t> chosen = TRY(ask_choice(prompt));
  if (!chosen) return std::nullopt;
  return tags[*chosen].name;
}

}  // namespace kinfolio::cli::ui
