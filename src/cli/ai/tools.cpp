/*
 * Builds, anew on each call, the list of tools offered to the model; write_schema turns the
 * parameters into JSON.
 */
#include "cli/ai/tools.h"

namespace kinfolio::cli::ai {

std::vector<AiTool> get_all_tools() {
  // A parameter is an optional string unless its entry says otherwise: days is an integer, and the
  // name of suggest_show and the contact of suggest_messages are required. Tools without
  // parameters, such as suggest_list, get a schema with no properties.
  return {
      {"suggest_search",
       "Search contacts. Use location for cities/states, organization for companies, name for "
       "people, query for general terms.",
       {{"query", "General search terms (searches all fields)"},
        {"name", "Person's name"},
        {"location", "City or state (e.g., 'miami', 'texas')"},
        {"organization", "Company name (e.g., 'google', 'att')"}}},
      {"suggest_list", "Suggest the list command to show all contacts."},
      {"suggest_show",
       "Suggest showing a specific contact's details.",
       {{.name = "name", .description = "Contact name to show", .required = true}}},
      {"suggest_messages",
       "Suggest viewing messages with a contact.",
       {{.name = "contact",
         .description = "Contact name to view messages with",
         .required = true}}},
      {"suggest_recent",
       "Suggest viewing recently messaged contacts (iMessage/SMS).",
       {{"days", "Number of days to look back (default: 7)", "integer"}}},
      {"suggest_browse", "Suggest browsing previous search results in TUI."},
  };
}

}  // namespace kinfolio::cli::ai
