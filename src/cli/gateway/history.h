#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::gateway {

/// Prints the latest messages of the queue, whatever became of them.
Result<void> run_history(Database& db, const GatewayHistory& args);

}  // namespace kinfolio::cli::gateway
