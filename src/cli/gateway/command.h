#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::gateway {

/// Takes the store over, for no connection may be open when the gateway goes to the background.
Result<void> run_gateway(Database db, const GatewayArgs& args);

}  // namespace kinfolio::cli::gateway
