#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kinfolio {

inline constexpr int64_t kSecondsPerHour = 3600;
inline constexpr int64_t kSecondsPerDay = 24 * kSecondsPerHour;

/// A day of the Gregorian calendar, in no time zone.
struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;

  /// Today in the local time zone.
  static Date today();
  /// Reads YYYY-MM-DD, where leading zeros may be left out. Absent unless the day exists.
  static std::optional<Date> parse(std::string_view text);

  /// Days since 1970-01-01.
  int64_t day_number() const;
  /// Absent beyond the years 0 to 9999, which are all that a stored time can hold.
  std::optional<Date> plus_days(int64_t days) const;
  /// YYYY-MM-DD.
  std::string to_string() const;
  /// "Jan" to "Dec".
  std::string_view month_abbreviation() const;

  auto operator<=>(const Date&) const = default;
};

/// Negative when `to` is the earlier day.
inline int64_t days_between(Date from, Date to) { return to.day_number() - from.day_number(); }

/// What a calendar and a clock show, in no time zone.
struct WallTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const WallTime&) const = default;
};

/// An instant. Not a `std::chrono` time point, whose nanoseconds run out in the year 2262.
struct Timestamp {
  int64_t unix_seconds = 0;
  int32_t nanoseconds = 0;

  static Timestamp now();
  static Timestamp from_utc(WallTime time);
  /// Reads RFC 3339 text with any offset.
  static std::optional<Timestamp> parse(std::string_view text);

  Timestamp plus_seconds(int64_t seconds) const { return {unix_seconds + seconds, nanoseconds}; }
  WallTime utc() const;
  WallTime local() const;
  /// RFC 3339 text with the offset +00:00, and a fraction of 3, 6 or 9 digits unless it is zero.
  /// The order of these texts is the order of the instants.
  std::string to_string() const;

  auto operator<=>(const Timestamp&) const = default;
};

/// When local clocks show a given time. The two differ where clocks are set back over it.
struct LocalInstants {
  Timestamp earliest;
  Timestamp latest;
};

/// Absent where clocks are set forward over `time`.
std::optional<LocalInstants> resolve_local(WallTime time);

}  // namespace kinfolio
