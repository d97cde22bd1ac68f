#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/ai/session.h"

/// What the chat makes of the model's words, and of the user's when the model suggests nothing.
namespace kinfolio::cli::chat {

std::string without_command_lines(std::string_view response);

/// Takes the first command out of the text of a reply; it stands in for a missing suggestion.
ai::AiChatResult read_alternative(const ai::AiChatResult& reply);

/// A search for the two words after "in", "at" or "from".
std::optional<std::string> fallback_query(std::string_view request);

}  // namespace kinfolio::cli::chat
