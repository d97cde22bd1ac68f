#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/time.h"
#include "base/uuid.h"

namespace kinfolio {

enum class NameOrder { Western, Eastern, Latin };
constexpr auto names_of(NameOrder) { return std::array{"western", "eastern", "latin"}; }
/// The exact name; anything else is western.
NameOrder parse_name_order(std::string_view text);

enum class PersonType { Personal, Business, Prospect, Connector };
constexpr auto names_of(PersonType) {
  return std::array{"personal", "business", "prospect", "connector"};
}
/// The exact name; anything else is personal.
PersonType parse_person_type(std::string_view text);

/// One contact.
struct Person {
  Uuid id;
  std::optional<std::string> name_given;
  std::optional<std::string> name_family;
  std::optional<std::string> name_middle;
  std::optional<std::string> name_prefix;
  std::optional<std::string> name_suffix;
  std::optional<std::string> name_nickname;
  std::optional<std::string> preferred_name;
  std::optional<std::string> display_name;
  std::optional<std::string> sort_name;
  std::optional<std::string> search_name;
  NameOrder name_order = NameOrder::Western;
  PersonType person_type = PersonType::Personal;
  std::optional<std::string> notes;
  bool is_active = true;
  Timestamp created_at;
  Timestamp updated_at;
  bool is_dirty = false;
  /// A JSON object that maps a source's name to its identifier of this person.
  std::optional<std::string> external_ids;
  std::optional<Timestamp> checkin_date;
  bool ai_contact_allowed = true;

  /// A nameless person with a new identifier, created now.
  static Person create();

  /// Derives the display, sort and search names from the name parts.
  void compute_names();

  bool operator==(const Person&) const = default;
};

}  // namespace kinfolio
