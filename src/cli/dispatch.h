#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli {

/// Runs the one handler that the command line asks for, and closes the store.
Result<void> dispatch(Database db, const Cli& cli);

}  // namespace kinfolio::cli
