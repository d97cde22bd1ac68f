#pragma once

#include "cli/email/google_auth.h"
#include "db/database.h"

namespace kinfolio::cli::gateway::execute {

/// Hands an approved message to Messages or to Gmail. It does not touch the queue.
Result<void> execute_send(Database& db, const QueueEntry& entry,
                          const google_auth::GoogleEndpoints& endpoints = {});

}  // namespace kinfolio::cli::gateway::execute
