#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/ai/provider.h"

/// The JSON bodies of a chat-completions service.
namespace kinfolio::cli::ai {

std::string write_completion_request(std::string_view model,
                                     const std::vector<ChatMessage>& messages,
                                     const std::vector<AiTool>& tools);

/// Gives the first of the reply's choices.
Result<CompletionResult> read_completion_response(std::string_view body);

}  // namespace kinfolio::cli::ai
