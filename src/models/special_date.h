/*
 * Defines the kinds of special date and the record that ties one to a person.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/uuid.h"

namespace kinfolio {

enum class DateType { Birthday, Anniversary, Custom };
constexpr auto names_of(DateType) { return std::array{"birthday", "anniversary", "custom"}; }
/// The name in any letter case; anything else is birthday.
DateType parse_date_type(std::string_view text);

struct SpecialDate {
  Uuid id;
  Uuid person_id;
  // Held as text, so this type neither parses nor checks it.
  std::string date;
  DateType date_type = DateType::Birthday;
  std::optional<std::string> label;
  // True by default, so a date without a known year must clear it explicitly.
  bool year_known = true;

  bool operator==(const SpecialDate&) const = default;
};

}  // namespace kinfolio
