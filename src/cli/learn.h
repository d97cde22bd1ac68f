#pragma once

#include <optional>
#include <string>

#include "db/database.h"

namespace kinfolio::cli::learn {

/// Shows the tutorial that `query` names, or else the next one to learn.
Result<void> run_learn(Database& db, const std::optional<std::string>& query);
Result<void> run_learn_progress(Database& db);

}  // namespace kinfolio::cli::learn
