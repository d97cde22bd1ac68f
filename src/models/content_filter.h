#pragma once

#include <optional>
#include <string>

#include "base/time.h"

namespace kinfolio {

/// A rule over agents' messages: a "regex" or "literal" pattern, and to "deny" or "flag" a match.
struct ContentFilter {
  std::string id;
  std::string pattern;
  std::string pattern_type;
  std::string action;
  std::optional<std::string> description;
  bool enabled = true;
  Timestamp created_at;

  bool operator==(const ContentFilter&) const = default;
};

}  // namespace kinfolio
