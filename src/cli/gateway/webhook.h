#pragma once

#include <string_view>

#include "cli/gateway/types.h"
#include "db/database.h"

namespace kinfolio::cli::gateway::webhook {

Result<void> validate_url(std::string_view url);

/// Tells the agent what became of its entry, if its key has a webhook. A failure is only a
/// warning: the decision stands, and the agent can still ask.
void notify_status_change(Database& db, const QueueEntry& entry,
                          const types::ActionStatusResponse& action);

}  // namespace kinfolio::cli::gateway::webhook
