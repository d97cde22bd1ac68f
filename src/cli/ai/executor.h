#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "cli/ai/conversation.h"

namespace kinfolio::cli::ai {

/// How far back "/recent" looks when it names no number of days.
inline constexpr uint32_t kDefaultRecentDays = 7;

struct ToolResult {
  std::string command;
  std::string description;
};

/// Turns a tool call into the text of a slash command, and does nothing else.
Result<ToolResult> execute(const ToolCall& call);

}  // namespace kinfolio::cli::ai
