#pragma once

#include "cli/chat/session.h"

namespace kinfolio::cli::chat {

/// On a cleared screen.
Result<void> show_welcome(const ChatSession& session);
Result<void> print_help(const ChatSession& session);

}  // namespace kinfolio::cli::chat
