#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/uuid.h"

namespace kinfolio {

enum class PhoneType { Mobile, Home, Work, Fax, Other };
constexpr auto names_of(PhoneType) { return std::array{"mobile", "home", "work", "fax", "other"}; }
/// The name in any letter case; anything else is mobile.
PhoneType parse_phone_type(std::string_view text);

struct Phone {
  Uuid id;
  Uuid person_id;
  std::string phone_number;
  PhoneType phone_type = PhoneType::Mobile;
  bool is_primary = false;

  /// A mobile number with a new identifier.
  static Phone create(Uuid person_id, std::string phone_number);

  bool operator==(const Phone&) const = default;
};

}  // namespace kinfolio
