/*
 * Reads a person's two enumerations, creates new persons and derives three names from the name
 * parts. The derived names are stored, so `compute_names` must run again after a part changes.
 */
#include "models/person.h"

#include <vector>

#include "base/text.h"

namespace kinfolio {
namespace {

// Absent parts are left out before joining, so a missing middle name leaves no doubled separator.
std::string join_present(std::initializer_list<std::optional<std::string>> parts,
                         std::string_view separator = " ") {
  std::vector<std::string> present;
  for (const std::optional<std::string>& part : parts) {
    if (part) present.push_back(*part);
  }
  return text::join(present, separator);
}

}  // namespace

NameOrder parse_name_order(std::string_view text) {
  return from_name<NameOrder>(text).value_or(NameOrder::Western);
}

PersonType parse_person_type(std::string_view text) {
  return from_name<PersonType>(text).value_or(PersonType::Personal);
}

Person Person::create() {
  const Timestamp now = Timestamp::now();
  return {.id = Uuid::random(), .created_at = now, .updated_at = now};
}

// Given "Ada" and family "Lovelace" yield "Ada Lovelace", "Lovelace, Ada" and "ada lovelace".
// Latin order is displayed like Western.
void Person::compute_names() {
  display_name =
      name_order == NameOrder::Eastern
          ? join_present({name_family, name_given})
          : join_present({name_prefix, name_given, name_middle, name_family, name_suffix});
  // Without a family or given name, the nickname, then the preferred name, then an empty string is
  // used.
  sort_name = name_family || name_given ? join_present({name_family, name_given}, ", ")
                                        : name_nickname.value_or(preferred_name.value_or(""));
  search_name = text::to_lower(
      join_present({name_given, name_family, name_middle, name_nickname, preferred_name}));
}

}  // namespace kinfolio
