/*
 * Words the reports that the session passes to the model about a suggested command. Each factory
 * fills only the report and leaves asks_for_alternative false, except no_results, which sets it
 * and so makes provide_feedback ask the model for another command.
 */
#include "cli/ai/feedback.h"

#include <fmt/format.h>

namespace kinfolio::cli::ai {

CommandFeedback CommandFeedback::no_results(const std::string& query,
                                            const std::optional<std::string>& request) {
  // Quoting the request gives the model back what the user meant, which the failed query may have
  // narrowed too far. Without a request the advice is general.
  const std::string advice =
      request
          ? fmt::format("The user originally asked: \"{}\". Suggest a simpler search.", *request)
          : "Suggest a simpler or broader search.";
  return {.report = fmt::format("No matches for '{}'. {}", query, advice),
          .asks_for_alternative = true};
}

CommandFeedback CommandFeedback::search_results(size_t count, const std::string& query) {
  return {fmt::format("Found {} contacts for '{}'", count, query)};
}

CommandFeedback CommandFeedback::opened(const std::string& query) {
  return {fmt::format("Opened contact from '{}'", query)};
}

CommandFeedback CommandFeedback::browsing(size_t count) {
  return {fmt::format("User is browsing {} contacts", count)};
}

CommandFeedback CommandFeedback::listed(size_t count) {
  return {fmt::format("Listed {} contacts", count)};
}

CommandFeedback CommandFeedback::showed_messages(const std::string& contact) {
  return {fmt::format("Showed messages for '{}'", contact)};
}

CommandFeedback CommandFeedback::execution_error(const std::string& command,
                                                 const std::string& error) {
  return {fmt::format("Error executing '{}': {}", command, error)};
}

}  // namespace kinfolio::cli::ai
