#pragma once

#include <string>
#include <string_view>

#include "db/database.h"

namespace kinfolio::cli::checkin {

Result<void> run_list(Database& db);
Result<void> run_all(Database& db);
Result<void> run_set(Database& db, std::string_view identifier, std::string_view date);
Result<void> run_done(Database& db, std::string_view identifier);

/// Nine in the morning, local time, on the day "today", "tomorrow", "+3d", "+1w" or YYYY-MM-DD.
Result<Timestamp> parse_checkin(std::string_view input, Date today);

/// "2 days overdue", "today", "in 3 days", or the date when it is more than a week away.
std::string format_date(Timestamp checkin, Date today);

}  // namespace kinfolio::cli::checkin
