#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/uuid.h"

namespace kinfolio {

enum class AddressType { Home, Work, Other };
constexpr auto names_of(AddressType) { return std::array{"home", "work", "other"}; }
/// The name in any letter case; anything else is home.
AddressType parse_address_type(std::string_view text);

struct Address {
  Uuid id;
  Uuid person_id;
  std::optional<std::string> street;
  std::optional<std::string> street2;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> postal_code;
  std::optional<std::string> country;
  AddressType address_type = AddressType::Home;
  bool is_primary = false;

  bool operator==(const Address&) const = default;
};

/// "Boston, MA", or whichever of the two is present.
std::optional<std::string> format_location(const std::optional<std::string>& city,
                                           const std::optional<std::string>& state);

}  // namespace kinfolio
