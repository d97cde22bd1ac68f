#pragma once

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::task {

/// The screen of all tasks in the store.
Result<ui::Exit> run_task_list(Database& db);

}  // namespace kinfolio::cli::task
