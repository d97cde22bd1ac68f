#pragma once

#include <string>
#include <string_view>

#include "base/time.h"

namespace kinfolio::cli::display {

/// "Today at 9:05am", "Yesterday at ...", or the short date and the time.
std::string format_message_date(Timestamp time, Date today = Date::today());

/// "Mar 5" in the year of `today`, else "Mar 5, 2024".
std::string format_short_date(Date date, Date today);

/// The first line, trimmed, and cut to `limit` characters.
std::string truncate_message(std::string_view text, size_t limit);

}  // namespace kinfolio::cli::display
