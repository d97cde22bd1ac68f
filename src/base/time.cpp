/*
 * Converts between calendar dates, clock readings, RFC 3339 text and instants counted in seconds
 * since 1970. The day number joins the two sides: Date uses it for differences and sums, and
 * Timestamp multiplies it by the seconds of a day to reach an instant and divides to get back.
 * Local time comes from adding the offset in force at an instant, so utc() does the calendar work
 * for local() as well. Parsing gives nothing for fields out of range, whereas the conversions take
 * their fields as they are.
 */
#include "base/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "base/text.h"

namespace kinfolio {
namespace {

constexpr int kLastYear = 9999;
constexpr int kMonthsPerYear = 12;
constexpr int64_t kSecondsPerMinute = 60;
constexpr size_t kFractionDigits = 9;

// The calendar repeats every 400 years, which brings any year into the range of std::chrono.
constexpr int kYearsPerCycle = 400;
// 400 years of 365 days make 146000, and their 97 leap days bring the sum to 146097.
constexpr int64_t kDaysPerCycle = 146097;

// Reducing the year keeps its leap status, as the leap-year rule repeats with the same period:
// 2024 becomes 24, and both are leap years.
std::chrono::year_month_day within_first_cycle(Date date) {
  return {std::chrono::year(date.year % kYearsPerCycle),
          std::chrono::month(static_cast<unsigned>(date.month)),
          std::chrono::day(static_cast<unsigned>(date.day))};
}

// Division and remainder both round toward zero, so the two parts add up to `number` for negative
// values too. Number 146097 leaves remainder 0, which is 1970-01-01, and one whole cycle turns
// that into 2370-01-01.
Date date_of_day_number(int64_t number) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days(std::chrono::days(number % kDaysPerCycle))};
  return {static_cast<int>(date.year()) + static_cast<int>(number / kDaysPerCycle * kYearsPerCycle),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

/// Digits alone, with a value up to `most`.
std::optional<int> parse_field(std::string_view digits, int most) {
  // parse_integer accepts a sign, so the first character is checked here and "+5" is refused.
  if (digits.empty() || !text::is_digit(digits.front())) return std::nullopt;
  const std::optional<int> value = text::parse_integer<int>(digits);
  if (!value || *value > most) return std::nullopt;
  return value;
}

/// "HH:MM" as seconds.
std::optional<int64_t> parse_hours_and_minutes(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const std::optional<int> hours = parse_field(text.substr(0, 2), 23);
  const std::optional<int> minutes = parse_field(text.substr(3), 59);
  if (!hours || !minutes) return std::nullopt;
  return *hours * kSecondsPerHour + *minutes * kSecondsPerMinute;
}

/// "Z", "+HH:MM" or "-HH:MM" as seconds east of UTC.
std::optional<int64_t> parse_offset(std::string_view text) {
  if (text == "Z" || text == "z") return 0;
  if (!text.starts_with('+') && !text.starts_with('-')) return std::nullopt;
  const std::optional<int64_t> seconds = parse_hours_and_minutes(text.substr(1));
  if (!seconds) return std::nullopt;
  // "+05:30" gives 5 * 3600 + 30 * 60 = 19800, and "-05:30" the same below zero.
  return text.starts_with('-') ? -*seconds : *seconds;
}

/// Nothing, or a point and digits, as nanoseconds.
std::optional<int32_t> parse_fraction(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() < 2 || text.front() != '.') return std::nullopt;
  if (!std::all_of(text.begin() + 1, text.end(), text::is_digit)) return std::nullopt;
  std::string digits(text.substr(1));
  // Nine digits make the number nanoseconds: "5" becomes "500000000", and digits after the ninth
  // are dropped. The value stays below 1000000000, which fits int32_t.
  digits.resize(kFractionDigits, '0');
  return text::parse_integer<int32_t>(digits);
}

/// Seconds east of UTC at an instant.
int64_t local_offset(Timestamp instant) {
  const std::time_t seconds = instant.unix_seconds;
  std::tm fields{};
  // If the system cannot convert the instant, local time is taken to be UTC.
  return localtime_r(&seconds, &fields) != nullptr ? fields.tm_gmtoff : 0;
}

}  // namespace

Date Date::today() { return Timestamp::now().local().date; }

std::optional<Date> Date::parse(std::string_view text) {
  const size_t first = text.find('-');
  const size_t last = text.rfind('-');
  // Equal positions mean one hyphen or none, as both searches give npos without one. Any hyphen
  // beyond two ends up in the month field, which accepts digits only.
  if (first == last) return std::nullopt;
  const std::optional<int> year = parse_field(text.substr(0, first), kLastYear);
  const std::optional<int> month =
      parse_field(text.substr(first + 1, last - first - 1), kMonthsPerYear);
  const std::optional<int> day = parse_field(text.substr(last + 1), 31);
  if (!year || !month || !day) return std::nullopt;
  const Date date{*year, *month, *day};
  // The fields passed their upper limits one by one; this also rejects a month or day of zero and
  // days such as 2023-02-30.
  if (!within_first_cycle(date).ok()) return std::nullopt;
  return date;
}

int64_t Date::day_number() const {
  // Counts inside the reduced cycle, then adds the whole cycles: 2024-01-01 is -710762 as a day of
  // year 24, and 5 * 146097 brings it to 19723.
  return std::chrono::sys_days(within_first_cycle(*this)).time_since_epoch().count() +
         year / kYearsPerCycle * kDaysPerCycle;
}

std::optional<Date> Date::plus_days(int64_t days) const {
  const Date first{0, 1, 1};
  const Date last{kLastYear, kMonthsPerYear, 31};
  // Checking before adding keeps a huge `days` from overflowing the sum. From 9999-12-31 the upper
  // bound is 0, so one more day gives nothing.
  if (days < days_between(*this, first) || days > days_between(*this, last)) return std::nullopt;
  return date_of_day_number(day_number() + days);
}

std::string Date::to_string() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::string_view Date::month_abbreviation() const {
  static constexpr std::array<std::string_view, kMonthsPerYear> kNames = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The month must be from 1 to 12, as it becomes an index from 0 to 11.
  return kNames[static_cast<size_t>(month - 1)];
}

Timestamp Timestamp::now() {
  std::timespec time{};
  std::timespec_get(&time, TIME_UTC);
  return {time.tv_sec, static_cast<int32_t>(time.tv_nsec)};
}

Timestamp Timestamp::from_utc(WallTime time) {
  // Plain arithmetic, so a second of 60 carries over into the next minute. The nanoseconds stay 0.
  return {time.date.day_number() * kSecondsPerDay + time.hour * kSecondsPerHour +
          time.minute * kSecondsPerMinute + time.second};
}

std::optional<Timestamp> Timestamp::parse(std::string_view text) {
  constexpr size_t kFixedSize = std::string_view("YYYY-MM-DDTHH:MM:SS").size();
  // The search starts after the seconds, past the hyphens of the date. A text that is too short
  // gives npos, so a hit also proves that the fixed positions read below exist.
  const size_t offset_at = text.find_first_of("+-Zz", kFixedSize);
  if (offset_at == std::string_view::npos) return std::nullopt;
  if (!text::contains("Tt ", text.substr(10, 1)) || text[16] != ':') return std::nullopt;

  const std::optional<Date> date = Date::parse(text.substr(0, 10));
  const std::optional<int64_t> clock = parse_hours_and_minutes(text.substr(11, 5));
  // Allows 60 for a leap second, which the sum below turns into the first second of the next
  // minute.
  const std::optional<int> second = parse_field(text.substr(17, 2), 60);
  const std::optional<int32_t> fraction =
      parse_fraction(text.substr(kFixedSize, offset_at - kFixedSize));
  const std::optional<int64_t> offset = parse_offset(text.substr(offset_at));
  if (!date || !clock || !second || !fraction || !offset) return std::nullopt;
  // The offset is subtracted because it counts east of UTC: 12:00 at +02:00 is 10:00 UTC.
  return Timestamp{date->day_number() * kSecondsPerDay + *clock + *second - *offset, *fraction};
}

WallTime Timestamp::utc() const {
  // The remainder is negative before 1970, so a day is added and the remainder taken again. Second
  // -1 becomes 86399, and the day number below is (-1 - 86399) / 86400 = -1, which is 1969-12-31.
  const int64_t second_of_day = (unix_seconds % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  return {.date = date_of_day_number((unix_seconds - second_of_day) / kSecondsPerDay),
          .hour = static_cast<int>(second_of_day / kSecondsPerHour),
          .minute = static_cast<int>(second_of_day % kSecondsPerHour / kSecondsPerMinute),
          .second = static_cast<int>(second_of_day % kSecondsPerMinute)};
}

// The shifted value is no true instant; it only makes utc() produce the local fields.
WallTime Timestamp::local() const { return plus_seconds(local_offset(*this)).utc(); }

std::string Timestamp::to_string() const {
  const WallTime time = utc();
  // Zeros are dropped three at a time, so 500000000 ends as ".500" and zero as the point alone,
  // which is then removed. '+' sorts before '.' and before the digits, so a shorter fraction sorts
  // before a longer one that continues it.
  std::string fraction = fmt::format(".{:09}", nanoseconds);
  while (fraction.ends_with("000")) fraction.resize(fraction.size() - 3);
  if (fraction == ".") fraction.clear();
  return fmt::format("{}T{:02}:{:02}:{:02}{}+00:00", time.date.to_string(), time.hour, time.minute,
                     time.second, fraction);
}

std::optional<LocalInstants> resolve_local(WallTime time) {
  // Any change of the clocks near `time` lies between the offsets of the day before and after.
  const Timestamp as_utc = Timestamp::from_utc(time);
  std::optional<LocalInstants> found;
  for (const int64_t shift : {-kSecondsPerDay, kSecondsPerDay}) {
    // Each candidate is the clock time less one of the two offsets, and it counts only if local
    // clocks show `time` at it. When clocks go back from +02:00 to +01:00 at 03:00, 02:30 matches
    // at 00:30 and 01:30 UTC. When they skip `time`, neither candidate matches.
    const Timestamp instant = as_utc.plus_seconds(-local_offset(as_utc.plus_seconds(shift)));
    if (instant.local() != time) continue;
    // The offset of the day before is tried first. It is the larger one when clocks go back, so
    // the first match is the earlier instant. A single match fills both fields.
    found = LocalInstants{.earliest = found ? found->earliest : instant, .latest = instant};
  }
  return found;
}

}  // namespace kinfolio
