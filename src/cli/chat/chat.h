#pragma once

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::chat {

/// The chat screen: slash commands and, with a service configured, plain language.
Result<ui::Exit> run_chat(Database& db);

}  // namespace kinfolio::cli::chat
