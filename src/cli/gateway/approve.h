#pragma once

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::gateway::approve {

/// The screen on which the user reviews the waiting messages, and approves or denies them.
Result<ui::Exit> run_approve(Database& db);

}  // namespace kinfolio::cli::gateway::approve
