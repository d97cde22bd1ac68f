#pragma once

#include <cstdint>

#include "cli/bridge/types.h"

namespace kinfolio::cli::bridge {

/// Asks the agent service on this machine how it is. The request carries no credentials.
Result<HealthStatus> health_check(uint16_t port);

}  // namespace kinfolio::cli::bridge
