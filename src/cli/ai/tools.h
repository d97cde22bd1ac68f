#pragma once

#include <string>
#include <vector>

namespace kinfolio::cli::ai {

struct ToolParameter {
  std::string name;
  std::string description;
  /// The name of a JSON-schema type.
  std::string type = "string";
  /// When empty, any value is allowed.
  std::vector<std::string> enum_values;
  bool required = false;
};

struct AiTool {
  std::string name;
  std::string description;
  std::vector<ToolParameter> parameters;
};

/// What the model may call. Each tool only suggests a slash command.
std::vector<AiTool> get_all_tools();

}  // namespace kinfolio::cli::ai
