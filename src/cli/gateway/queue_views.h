#pragma once

#include <string_view>
#include <vector>

#include "cli/ui/list_cursor.h"
#include "cli/ui/output.h"
#include "models/api_key.h"
#include "models/queue_entry.h"

/// What the approval screen draws.
namespace kinfolio::cli::gateway::approve {

/// Scrolls, so that the entry which a key would approve is always in sight.
ui::Page list_view(const std::vector<QueueEntry>& entries, const std::vector<ApiKey>& agents,
                   ui::ListCursor& cursor, platform::TerminalSize size);

ui::Page detail_view(const QueueEntry& entry, std::string_view agent_name);

}  // namespace kinfolio::cli::gateway::approve
