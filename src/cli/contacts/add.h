#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::add {

/// Creates one contact from the given values, and asks for them when none is given.
Result<void> run_add(Database& db, AddArgs values);

}  // namespace kinfolio::cli::add
