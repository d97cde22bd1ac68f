/*
 * Stores the content filters, provides a starting set and lists the enabled ones. Seeding goes
 * through `insert_content_filter`, so default filters are stored in the same way as added ones.
 * The patterns are only kept and returned here, not applied.
 */
#include <array>

#include "db/database.h"

namespace kinfolio {
namespace {

struct DefaultFilter {
  const char* pattern;
  const char* pattern_type;
  const char* action;
  const char* description;
};

// The patterns are raw strings, so their backslashes reach the table as written. `pattern_type`
// tells whether the text is a regular expression or is meant literally.
constexpr std::array<DefaultFilter, 4> kDefaultFilters = {{
    {R"(\b\d{3}-\d{2}-\d{4}\b)", "regex", "deny", "Social Security Number pattern (XXX-XX-XXXX)"},
    {R"(\b(?:\d{4}[- ]?){3}\d{4}\b)", "regex", "deny", "Credit card number pattern (16 digits)"},
    {"password", "literal", "flag", "Message contains the word 'password'"},
    {R"(\b(?:api[_-]?key|secret[_-]?key|access[_-]?token)\s*[:=]\s*\S+)", "regex", "deny",
     "API key or secret assignment pattern"},
}};

ContentFilter row_to_content_filter(db::Row& row) {
  return {.id = row.text(0),
          .pattern = row.text(1),
          .pattern_type = row.text(2),
          .action = row.text(3),
          .description = row.optional_text(4),
          .enabled = row.int32(5) != 0,
          .created_at = row.time(6)};
}

}  // namespace

// Any row at all prevents seeding, even a disabled one, so defaults are never added to a list that
// already has entries.
Result<void> Database::seed_content_filters() {
  // A file whose version record lags behind has them already.
  if (TRY(connection_.query("SELECT COUNT(*) FROM content_filters").integer()) > 0) return {};
  for (const DefaultFilter& filter : kDefaultFilters) {
    // `enabled` and `created_at` are not given, because the insert sets both itself.
    TRY(insert_content_filter({.id = Uuid::random().to_string(),
                               .pattern = filter.pattern,
                               .pattern_type = filter.pattern_type,
                               .action = filter.action,
                               .description = filter.description}));
  }
  return {};
}

Result<void> Database::insert_content_filter(const ContentFilter& filter) {
  return connection_.execute(
      "INSERT INTO content_filters (id, pattern, pattern_type, action, description, enabled, "
      "created_at) VALUES (?, ?, ?, ?, ?, 1, ?)",
      filter.id, filter.pattern, filter.pattern_type, filter.action, filter.description,
      Timestamp::now());
}

// Descending order of the action text puts "flag" before "deny". Within one action the oldest
// filter comes first, and the rowid separates filters stored at the same instant, as seeded ones
// may be.
Result<std::vector<ContentFilter>> Database::list_enabled_content_filters() {
  constexpr std::string_view kSql =
      "SELECT id, pattern, pattern_type, action, description, enabled, created_at "
      "FROM content_filters WHERE enabled = 1 ORDER BY action DESC, created_at, rowid";
  return connection_.query(kSql).all_readable(row_to_content_filter);
}

}  // namespace kinfolio
