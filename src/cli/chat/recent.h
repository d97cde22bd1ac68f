#pragma once

#include <cstdint>

#include "cli/chat/session.h"

namespace kinfolio::cli::chat {

/// Lists those with whom messages were exchanged in the last `days`.
Result<void> show_recent(ChatSession& session, uint32_t days);

}  // namespace kinfolio::cli::chat
