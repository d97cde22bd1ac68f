#pragma once

#include <optional>

#include "db/database.h"

namespace kinfolio::cli::task {

/// Shows a task and lets the user edit it. Gives the task if it was changed; nothing is stored.
Result<std::optional<Task>> task_detail_screen(Database& db, const Task& task);

}  // namespace kinfolio::cli::task
