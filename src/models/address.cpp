/*
 * Reads address types from text and joins city and state for display.
 */
#include "models/address.h"

#include "base/text.h"

namespace kinfolio {

AddressType parse_address_type(std::string_view text) {
  return from_name<AddressType>(text::to_lower(text)).value_or(AddressType::Home);
}

std::optional<std::string> format_location(const std::optional<std::string>& city,
                                           const std::optional<std::string>& state) {
  if (city && state) return *city + ", " + *state;
  // Absent if both are, since `state` is then empty too.
  return city ? city : state;
}

}  // namespace kinfolio
