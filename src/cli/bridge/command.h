/*
 * Runs the bridge subcommand held in `args`, using the settings in `db`.
 */
#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::bridge {

Result<void> run_bridge(Database& db, const BridgeArgs& args);

}  // namespace kinfolio::cli::bridge
