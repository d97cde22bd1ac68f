#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace kinfolio::cli::task {

// A deadline is a day and not an instant. It is stored as the last second of that day in UTC, and
// is never converted to local time, which would move it to the next day east of UTC.

/// The deadline for "today", "tomorrow" or YYYY-MM-DD; absent for any other text.
std::optional<Timestamp> parse_date_input(std::string_view input, Date today);

inline Date deadline_date(Timestamp deadline) { return deadline.utc().date; }

/// "today", "tomorrow", or the short date, marked when it is past.
std::string format_deadline(Timestamp deadline, Date today);

}  // namespace kinfolio::cli::task
