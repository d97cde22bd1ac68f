#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kinfolio::cli::ai {

enum class Role { System, User, Assistant, Tool };
constexpr auto names_of(Role) { return std::array{"system", "user", "assistant", "tool"}; }

struct FunctionCall {
  std::string name;
  /// JSON text exactly as the model wrote it, which need not be valid.
  std::string arguments;
};

struct ToolCall {
  std::string id;
  std::string call_type;
  FunctionCall function;
};

struct ChatMessage {
  Role role = Role::User;
  std::optional<std::string> content;
  std::vector<ToolCall> tool_calls;
  /// The call that a tool message answers.
  std::optional<std::string> tool_call_id;
};

}  // namespace kinfolio::cli::ai
