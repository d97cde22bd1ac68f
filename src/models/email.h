#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/uuid.h"

namespace kinfolio {

enum class EmailType { Personal, Work, School, Other };
constexpr auto names_of(EmailType) { return std::array{"personal", "work", "school", "other"}; }
/// The name in any letter case; anything else is personal.
EmailType parse_email_type(std::string_view text);

struct Email {
  Uuid id;
  Uuid person_id;
  std::string email_address;
  EmailType email_type = EmailType::Personal;
  bool is_primary = false;

  bool operator==(const Email&) const = default;
};

}  // namespace kinfolio
