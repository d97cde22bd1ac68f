#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kinfolio::cli::search {

/// The words of a query such as "anna at acme in boston", in the letter case they were typed in.
struct ParsedQuery {
  std::vector<std::string> name_terms;
  std::vector<std::string> location_terms;
  std::vector<std::string> org_terms;

  bool operator==(const ParsedQuery&) const = default;
};

/// Whether " in " or " at " occurs in the query, in any letter case.
bool is_natural_query(std::string_view query);

/// The words after " in " are places, those after " at " organizations, and those before both
/// names.
ParsedQuery parse_natural_query(std::string_view query);

}  // namespace kinfolio::cli::search
