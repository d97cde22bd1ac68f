/*
 * Checks how a typed checkin date becomes a moment in time and is worded again for display, and
 * then runs the checkin commands from setting to done. A checkin lies at nine o'clock local time
 * on its day and is stored in UTC, so the tests set TZ before each conversion and pick days around
 * clock changes.
 */
#include "cli/contacts/checkin.h"

#include "support/home.h"

namespace kinfolio::cli::checkin {
namespace {

using test::error_of;
using test::must;
using testing::HasSubstr;

// The rules are written out in full, so the results do not depend on an installed zone database.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kAuckland = "NZST-12NZDT,M9.5.0,M4.1.0/3";

class Checkins : public test::HomeTest {};

TEST_F(Checkins, LieAtNineOnTheLocalDayAcrossClockChanges) {
  struct Case {
    const char* zone;
    Date today;
    const char* typed;
    const char* stored;
    const char* shown;
  };
  // Nine o'clock in New York is 14:00 UTC in winter and 13:00 from March 9, 2025, so "tomorrow" on
  // March 8 is stored with 13. Auckland is ahead of UTC, which puts the stored moment on the day
  // before. Seven days ahead is still worded as a distance, eight days as a date.
  const std::vector<Case> cases = {
      {kNewYork, {2025, 3, 8}, " TODAY ", "2025-03-08T14", "today"},
      {kNewYork, {2025, 3, 8}, "+0d", "2025-03-08T14", "today"},
      {kNewYork, {2025, 3, 8}, "tomorrow", "2025-03-09T13", "tomorrow"},
      {kNewYork, {2025, 3, 8}, "+1W", "2025-03-15T13", "in 7 days"},
      {kNewYork, {2025, 11, 1}, "+2d", "2025-11-03T14", "in 2 days"},
      {kAuckland, {2025, 4, 5}, "today", "2025-04-04T20", "today"},
      {kAuckland, {2025, 4, 5}, "+8d", "2025-04-12T21", "2025-04-13"},
      {kAuckland, {2025, 9, 28}, "2025-09-27", "2025-09-26T21", "1 day overdue"},
      {kAuckland, {2025, 9, 28}, "2025-09-25", "2025-09-24T21", "3 days overdue"},
  };
  for (const Case& c : cases) {
    home.set_env("TZ", c.zone);
    const Timestamp when = must(parse_checkin(c.typed, c.today));
    EXPECT_EQ(when.to_string(), std::string(c.stored) + ":00:00+00:00") << c.typed;
    EXPECT_EQ(format_date(when, c.today), c.shown) << c.typed;
  }
}

TEST_F(Checkins, RefuseWhatIsNoSingleMoment) {
  home.set_env("TZ", "ODD0ODS,M3.2.0/8:30,M11.1.0/9:30");  // Both changes pass over nine o'clock.
  // On 2025-03-09 the clock jumps from 8:30 to 9:30, so nine o'clock does not exist; on 2025-11-02
  // it goes back from 9:30 to 8:30, so nine o'clock comes twice. The largest count of weeks would
  // overflow 64 bits once turned into days.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"+", "Use +Nd or +Nw (e.g., +3d, +1w)"},
      {"+3m", "Use +Nd or +Nw (e.g., +3d, +1w)"},
      {"+3é", "Use +Nd or +Nw (e.g., +3d, +1w)"},
      {"+d", "Invalid number: "},
      {"+1.5w", "Invalid number: 1.5"},
      {"+-2d", "Number must be positive"},
      {"+9999999999999d", "Date is too far in the future"},
      {"+9223372036854775807w", "Date is too far in the future"},
      {"2025-04-31", "Invalid date. Use: today, tomorrow, +3d, +1w, or YYYY-MM-DD"},
      {"2025-03-09", "Invalid datetime"},
      {"2025-11-02", "Invalid datetime"},
  };
  for (const auto& [typed, message] : cases) {
    EXPECT_EQ(error_of(parse_checkin(typed, {2025, 1, 1})), message) << typed;
  }
}

TEST_F(Checkins, AreSetListedAndDone) {
  // A zone in which it is noon, so that the date cannot change during the test.
  home.set_env("TZ", fmt::format("NOON{}", Timestamp::now().utc().hour - 12));
  home.add_person("Ann", "Lee");
  home.add_person("Bob", "Ray");
  EXPECT_EQ(home.run({"checkin", "list"}).out, "No checkins due.\n");
  EXPECT_EQ(home.run({"checkin", "all"}).out, "No checkins scheduled.\n");
  EXPECT_EQ(home.run({"checkin", "set", "ann", "+3d"}).out, "Ann Lee - in 3 days\n");
  EXPECT_EQ(home.run({"checkin", "set", "bob", "today"}).out, "Bob Ray - today\n");
  // The refused date must leave Bob's checkin for today in place, as the next two listings show.
  EXPECT_EQ(home.run({"checkin", "set", "bob", "soon"}).status, 1);
  EXPECT_EQ(home.run({"checkin", "list"}).out, "Due (1):\n\n  [ ] Bob Ray - today\n");
  EXPECT_EQ(home.run({"checkin", "all"}).out,
            "All checkins (2):\n\n  [!] Bob Ray - today\n  [ ] Ann Lee - in 3 days\n");
  EXPECT_EQ(home.run({"checkin", "done", "bob"}).out, "Done: Bob Ray\n");
  EXPECT_EQ(home.run({"checkin", "done", "bob"}).out, "Bob Ray has no checkin.\n");
  // Both the name and the date are wrong, and the name is the one reported.
  EXPECT_THAT(home.run({"checkin", "set", "nobody", "soon"}).err, HasSubstr("Not found: nobody"));
}

}  // namespace
}  // namespace kinfolio::cli::checkin
