#pragma once

#include <string>

#include "cli/chat/session.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::chat {

/// Hands plain language to the model, shows its answer and follows its suggestion.
Result<ui::Exit> run_ai_turn(ChatSession& session, ai::AiChatSession& assistant,
                             const std::string& request);

}  // namespace kinfolio::cli::chat
