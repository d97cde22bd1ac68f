#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kinfolio::cli::ai {

/// The outcome of a suggested command, in the words that the model is told.
struct CommandFeedback {
  std::string report;
  bool asks_for_alternative = false;

  static CommandFeedback no_results(const std::string& query,
                                    const std::optional<std::string>& request);
  static CommandFeedback search_results(size_t count, const std::string& query);
  static CommandFeedback opened(const std::string& query);
  static CommandFeedback browsing(size_t count);
  static CommandFeedback listed(size_t count);
  static CommandFeedback showed_messages(const std::string& contact);
  static CommandFeedback execution_error(const std::string& command, const std::string& error);
};

}  // namespace kinfolio::cli::ai
