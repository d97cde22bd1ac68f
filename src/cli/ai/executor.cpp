/*
 * Turns a tool call from the model into a suggested slash command and a line that describes it; no
 * command is run here. execute() parses the arguments once and passes them to the helper for the
 * named tool. The search and recent helpers fall back to a plainer command when they find nothing
 * usable.
 */
#include "cli/ai/executor.h"

#include "base/json.h"
#include "base/text.h"

namespace kinfolio::cli::ai {
namespace {

/// Trimmed, and without the marker word that models like to put in front.
std::string search_value(const json::Value& arguments, std::string_view key,
                         std::string_view marker = "") {
  // `value` points into this string, so it has to live until the copy is returned.
  const std::string given = arguments.find_text(key).value_or("");
  std::string_view value = text::trim(given);
  if (value.starts_with(marker)) value.remove_prefix(marker.size());
  // Trims again for blanks behind the marker: "in  Paris" with the marker "in " gives "Paris".
  return std::string(text::trim(value));
}

ToolResult suggest_search(const json::Value& arguments) {
  std::vector<std::string> parts;
  for (const char* key : {"name", "query"}) {
    if (const auto term = text::non_empty(search_value(arguments, key))) parts.push_back(*term);
  }
  // Settled before the loop below adds to `parts`, so a marker is written only after a name or
  // query. "Ann" with the location "in Paris" gives "/search Ann in Paris"; the location alone
  // gives "/search Paris".
  const bool has_terms = !parts.empty();
  for (const auto& [key, marker] :
       {std::pair("location", "in "), std::pair("organization", "at ")}) {
    const std::string value = search_value(arguments, key, marker);
    if (!value.empty()) parts.push_back(has_terms ? marker + value : value);
  }
  if (parts.empty()) return {"/search", "Search for contacts"};
  const std::string query = text::join(parts, " ");
  return {"/search " + query, "Search for: " + query};
}

ToolResult suggest_show(const json::Value& arguments) {
  const std::string name = arguments.find_text("name").value_or("");
  // The command only searches, so the description names /browse as the second step.
  return {"/search " + name, fmt::format("Search for {} then use /browse to view details", name)};
}

ToolResult suggest_messages(const json::Value& arguments) {
  const std::string contact = arguments.find_text("contact").value_or("");
  return {"/messages " + contact, "View messages with " + contact};
}

ToolResult suggest_recent(const json::Value& arguments) {
  const json::Value* given = arguments.find("days");
  const int64_t* days = given != nullptr ? given->get_if<int64_t>() : nullptr;
  // The null check comes first, as the other tests read through the pointer. A value that is
  // missing, no integer, negative or too large for uint32_t, such as -3, gives the command without
  // a number, and so does the default.
  if (days == nullptr || !std::in_range<uint32_t>(*days) || *days == kDefaultRecentDays) {
    return {"/recent", "View recently messaged contacts"};
  }
  return {fmt::format("/recent {}", *days),
          fmt::format("View contacts messaged in last {} days", *days)};
}

}  // namespace

Result<ToolResult> execute(const ToolCall& call) {
  // Arguments that are not valid JSON are replaced with a default value instead of failing the
  // call, so suggest_list and suggest_browse, which do not read them, work regardless.
  const json::Value arguments = json::parse(call.function.arguments).value_or(json::Value());
  const std::string& name = call.function.name;
  if (name == "suggest_search") return suggest_search(arguments);
  if (name == "suggest_list") return ToolResult{"/list", "List all contacts"};
  if (name == "suggest_show") return suggest_show(arguments);
  if (name == "suggest_messages") return suggest_messages(arguments);
  if (name == "suggest_recent") return suggest_recent(arguments);
  if (name == "suggest_browse") return ToolResult{"/browse", "Browse previous results in TUI"};
  return fail("Unknown tool: {}", name);
}

}  // namespace kinfolio::cli::ai
