/*
 * Turns text into a date type, lower-casing it before the lookup: "ANNIVERSARY" gives Anniversary.
 */
#include "models/special_date.h"

#include "base/text.h"

namespace kinfolio {

DateType parse_date_type(std::string_view text) {
  return from_name<DateType>(text::to_lower(text)).value_or(DateType::Birthday);
}

}  // namespace kinfolio
