#pragma once

#include <optional>
#include <vector>

#include "cli/ai/session.h"
#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::chat {

/// What the commands of one visit to the chat share.
struct ChatSession {
  Database& db;
  /// Absent when the assistant is not configured.
  std::optional<ai::AiChatSession> ai;
  /// The contacts shown last, which /browse opens.
  std::vector<Person> last_results;
};

/// The outcome of a command that always leads back to the prompt.
inline Result<ui::Exit> back_after(const Result<void>& command) {
  TRY(command);
  return ui::Exit::Back;
}

}  // namespace kinfolio::cli::chat
