#include "cli/task/deadline.h"

#include "base/text.h"
#include "cli/ui/display.h"

namespace kinfolio::cli::task {
namespace {

std::optional<Date> parse_day(std::string_view word, Date today) {
  if (word == "today") return today;
  if (word == "tomorrow") return today.plus_days(1);
  return Date::parse(word);
}

}  // namespace

std::optional<Timestamp> parse_date_input(std::string_view input, Date today) {
  const std::optional<Date> day = parse_day(text::to_lower(text::trim(input)), today);
  if (!day) return std::nullopt;
  return Timestamp::from_utc({.date = *day, .hour = 23, .minute = 59, .second = 59});
}

std::string format_deadline(Timestamp deadline, Date today) {
  const Date day = deadline_date(deadline);
  const int64_t days_left = days_between(today, day);
  if (days_left == 0) return "today";
  if (days_left == 1) return "tomorrow";
  return display::format_short_date(day, today) + (days_left < 0 ? " (overdue)" : "");
}

}  // namespace kinfolio::cli::task
