/*
 * Lists, sets and clears the check-in dates of contacts. `run_set` turns a word into a day and the
 * day into one instant, which is what gets stored; the listings go the other way, from the instant
 * to a local day and to words relative to today. The commands that take a person look the person
 * up first, so an unknown identifier fails before anything is changed.
 */
#include "cli/contacts/checkin.h"

#include <limits>

#include "base/text.h"
#include "cli/ui/output.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::checkin {
namespace {

constexpr int kCheckinHour = 9;
constexpr int64_t kDaysPerWeek = 7;

enum class DueMarks { Off, On };

Result<Date> days_after(Date today, int64_t count, int64_t days_each) {
  // Divides before multiplying, since overflow of a signed integer is undefined. For weeks the
  // largest count that passes is 1317624576693539401. The test covers only the upper end, so
  // `count` must not be negative.
  const bool fits = count <= std::numeric_limits<int64_t>::max() / days_each;
  const std::optional<Date> day = fits ? today.plus_days(count * days_each) : std::nullopt;
  if (!day) return fail("Date is too far in the future");
  return *day;
}

/// `offset` is what follows the plus sign.
Result<Date> parse_offset(std::string_view offset, Date today) {
  // Also catches a lone "+", whose offset is empty; past this point `size() - 1` cannot wrap
  // around.
  if (!offset.ends_with('d') && !offset.ends_with('w')) {
    return fail("Use +Nd or +Nw (e.g., +3d, +1w)");
  }
  const std::string_view number = offset.substr(0, offset.size() - 1);
  const std::optional<int64_t> count = text::parse_integer<int64_t>(number);
  if (!count) return fail("Invalid number: {}", number);
  if (*count < 0) return fail("Number must be positive");
  // "+2w" arrives as "2w" and gives 2 * 7 = 14 days. Zero is allowed, so "+0d" means today.
  return days_after(today, *count, offset.ends_with('w') ? kDaysPerWeek : 1);
}

// Expects a trimmed word in lower case, as `parse_checkin` passes it. A written date is not
// compared with today, so one in the past is accepted.
Result<Date> parse_day(std::string_view word, Date today) {
  if (word == "today") return today;
  if (word == "tomorrow") return days_after(today, 1, 1);
  if (word.starts_with('+')) return parse_offset(word.substr(1), today);
  const std::optional<Date> day = Date::parse(word);
  if (!day) return fail("Invalid date. Use: today, tomorrow, +3d, +1w, or YYYY-MM-DD");
  return *day;
}

Result<Person> require_person(Database& db, std::string_view identifier) {
  std::optional<Person> person = TRY(ui::find_person_by_identifier(db, identifier));
  if (!person) return fail("Not found: {}", identifier);
  return std::move(*person);
}

Result<void> print_checkins(std::string_view heading, const std::vector<Person>& persons,
                            DueMarks marks) {
  // One reading of the clock serves all rows, so they are measured against the same moment.
  const Timestamp now = Timestamp::now();
  const Date today = now.local().date;
  ui::Page page;
  page.add("{} ({}):\n\n", heading, persons.size());
  for (const Person& person : persons) {
    if (!person.checkin_date) continue;  // The stored text is no time.
    // Compares instants, not days. A check-in for nine today has no mark at eight and gets one at
    // nine, though its text is "today" both times.
    const bool is_marked = marks == DueMarks::On && now >= *person.checkin_date;
    page.add("  [{}] {} - {}\n", is_marked ? "!" : " ", ui::get_display_name(person),
             format_date(*person.checkin_date, today));
  }
  return ui::print(page);
}

}  // namespace

Result<void> run_list(Database& db) {
  const std::vector<Person> persons = TRY(db.get_checkins_due(Timestamp::now()));
  if (persons.empty()) return ui::print("No checkins due.\n");
  // Marks are off because each person in this list is due, and a mark would tell nothing.
  return print_checkins("Due", persons, DueMarks::Off);
}

Result<void> run_all(Database& db) {
  const std::vector<Person> persons = TRY(db.get_all_checkins());
  if (persons.empty()) return ui::print("No checkins scheduled.\n");
  return print_checkins("All checkins", persons, DueMarks::On);
}

Result<void> run_set(Database& db, std::string_view identifier, std::string_view date) {
  const Person person = TRY(require_person(db, identifier));
  // The same day is used for parsing and for printing, so that "tomorrow" is echoed as "tomorrow"
  // even when midnight passes in between.
  const Date today = Date::today();
  const Timestamp when = TRY(parse_checkin(date, today));
  TRY(db.set_checkin_date(person.id, when));
  return ui::print("{} - {}\n", ui::get_display_name(person), format_date(when, today));
}

Result<void> run_done(Database& db, std::string_view identifier) {
  const Person person = TRY(require_person(db, identifier));
  const std::string name = ui::get_display_name(person);
  if (!person.checkin_date) return ui::print("{} has no checkin.\n", name);
  TRY(db.clear_checkin_date(person.id));
  return ui::print("Done: {}\n", name);
}

Result<Timestamp> parse_checkin(std::string_view input, Date today) {
  const Date day = TRY(parse_day(text::to_lower(text::trim(input)), today));
  const std::optional<LocalInstants> instants = resolve_local({.date = day, .hour = kCheckinHour});
  // When clocks change, a local time can be skipped or occur twice. Only a time that stands for
  // exactly one instant is accepted.
  if (!instants || instants->earliest != instants->latest) return fail("Invalid datetime");
  return instants->earliest;
}

std::string format_date(Timestamp checkin, Date today) {
  const Date day = checkin.local().date;
  // Counts calendar days, not spans of 24 hours: at 23:00, a check-in at nine the next morning is
  // "tomorrow", though only ten hours away.
  const int64_t days = days_between(today, day);
  if (days < -1) return fmt::format("{} days overdue", -days);
  if (days == -1) return "1 day overdue";
  if (days == 0) return "today";
  if (days == 1) return "tomorrow";
  // Seven days ahead still gives "in 7 days", eight gives the date. Overdue days have no such
  // limit.
  if (days <= kDaysPerWeek) return fmt::format("in {} days", days);
  return day.to_string();
}

}  // namespace kinfolio::cli::checkin
