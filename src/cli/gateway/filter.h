#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

/// The user's rules over the text of agents' messages.
namespace kinfolio::cli::gateway::filter {

/// From the mildest to the strictest.
enum class Verdict { Allowed, Flagged, Blocked };

/// Unless the text is allowed, with the name and description of the rule that decided.
struct FilterResult {
  Verdict verdict = Verdict::Allowed;
  std::string name;
  std::string description;
};

struct CompiledFilter {
  std::function<bool(std::string_view)> matches;
  FilterResult result;
};

class ContentFilterMatcher {
 public:
  /// Compiles the enabled rules and gives their number. An invalid one is skipped with a warning.
  Result<size_t> reload(Database& db);

  /// The strictest rule that matches decides, and of several such the oldest.
  FilterResult check(std::string_view body) const;
  FilterResult check_email(const std::optional<std::string>& subject, std::string_view body) const;

 private:
  std::vector<CompiledFilter> filters_;
};

}  // namespace kinfolio::cli::gateway::filter
