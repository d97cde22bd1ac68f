#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::gateway {

/// `gateway keys`: the agents' keys, with their allowlists and webhooks.
Result<void> run_keys(Database& db, const KeysCommands& command);

}  // namespace kinfolio::cli::gateway
