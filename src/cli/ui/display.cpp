#include "cli/ui/display.h"

#include <fmt/format.h>

#include "base/text.h"

namespace kinfolio::cli::display {

std::string format_message_date(Timestamp time, Date today) {
  const WallTime local = time.local();
  const int64_t days_ago = days_between(local.date, today);
  const std::string day = days_ago == 0   ? "Today"
                          : days_ago == 1 ? "Yesterday"
                                          : format_short_date(local.date, today);
  return fmt::format("{} at {}:{:02}{}", day, (local.hour + 11) % 12 + 1, local.minute,
                     local.hour < 12 ? "am" : "pm");
}

std::string format_short_date(Date date, Date today) {
  if (date.year == today.year) return fmt::format("{} {}", date.month_abbreviation(), date.day);
  return fmt::format("{} {}, {}", date.month_abbreviation(), date.day, date.year);
}

std::string truncate_message(std::string_view text, size_t limit) {
  const std::string_view line = text::trim(text::first_line(text));
  if (text::char_count(line) <= limit) return std::string(line);
  return fmt::format("{}…", text::trim_end(text::first_chars(line, limit - 1)));
}

}  // namespace kinfolio::cli::display
