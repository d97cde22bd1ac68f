#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"

namespace kinfolio::cli::messages::macos {

/// Searches all messages for the words of `query`, and pages through the hits. `since` is a date
/// as YYYY-MM-DD.
Result<void> run_messages(Database& db, std::string_view query,
                          const std::optional<std::string>& since);

}  // namespace kinfolio::cli::messages::macos
