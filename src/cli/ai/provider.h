/*
 * Sets the contract between a conversation and the backend that continues it: the messages and
 * tools go in on each call, and tool calls and text come back, either of which may be missing.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/ai/conversation.h"
#include "cli/ai/tools.h"

namespace kinfolio::cli::ai {

struct CompletionResult {
  std::vector<ToolCall> tool_calls;
  std::optional<std::string> content;
  std::optional<std::string> finish_reason;

  // Gives false when no reason was sent.
  bool has_stopped() const { return finish_reason == "stop"; }
};

/// A backend that continues a conversation.
class AiProvider {
 public:
  virtual ~AiProvider() = default;

  virtual Result<CompletionResult> complete(const std::vector<ChatMessage>& messages,
                                            const std::vector<AiTool>& tools) const = 0;
  virtual std::string_view name() const = 0;
  virtual bool is_ready() const = 0;
};

}  // namespace kinfolio::cli::ai
