#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ai/config.h"
#include "cli/ai/executor.h"
#include "cli/ai/feedback.h"
#include "cli/ai/provider.h"

namespace kinfolio::cli::ai {

struct AiChatResult {
  std::string response;
  std::optional<std::string> suggested_command;
};

/// One conversation with the model. It holds no store, so the model learns only what the user
/// typed. After any failure the conversation can go on.
class AiChatSession {
 public:
  /// Absent when the assistant is not configured.
  static Result<std::optional<AiChatSession>> from_database(Database& db);
  explicit AiChatSession(AiConfig config);

  Result<AiChatResult> chat(std::string_view request);
  /// Absent unless the feedback asks for an alternative and the model has something to say.
  Result<std::optional<AiChatResult>> provide_feedback(const CommandFeedback& feedback);

 private:
  using Acknowledgement = std::string (*)(const std::string& command);

  Result<std::unique_ptr<AiProvider>> create_provider() const;
  std::vector<Result<ToolResult>> answer_calls(const std::vector<ToolCall>& calls,
                                               Acknowledgement acknowledge);

  std::vector<ChatMessage> messages_;
  AiConfig config_;
};

}  // namespace kinfolio::cli::ai
