#pragma once

#include <string_view>

#include "db/database.h"

namespace kinfolio::cli::chat {

/// Shows the tutorial that was learned least often, and counts it as learned.
Result<void> learn_next(Database& db);
/// Shows the tutorial on a topic, without counting it.
Result<void> teach(Database& db, std::string_view topic);

}  // namespace kinfolio::cli::chat
