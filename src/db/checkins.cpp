/*
 * Sets, clears and lists the dates on which persons are due for a check-in. Both lists share one
 * query over active persons, earliest date first, and differ only in the condition on the date. A
 * check-in is due if it lies before the next local midnight, so one for later today counts
 * already, and overdue ones stay listed until their date is changed or cleared.
 */
#include "db/database.h"
#include "db/person_rows.h"

namespace kinfolio {
namespace {

/// `now` itself where the clocks skip that midnight.
Timestamp start_of_tomorrow(Timestamp now) {
  const std::optional<Date> tomorrow = now.local().date.plus_days(1);
  if (!tomorrow) return now;
  const std::optional<LocalInstants> midnight = resolve_local({.date = *tomorrow});
  // If the clocks show that midnight twice, the later instant is the bound.
  return midnight ? midnight->latest : now;
}

// `condition` completes the comparison with `checkin_date`. A NULL date never satisfies `< ?`, so
// persons without a check-in drop out there as well.
std::string select_checkins(std::string_view condition) {
  // The plus sign keeps SQLite on the index of check-ins, which few persons have.
  return db::select_persons(fmt::format(
      "FROM persons p WHERE +is_active = 1 AND checkin_date {} ORDER BY checkin_date", condition));
}

}  // namespace

Result<std::vector<Person>> Database::get_all_checkins() {
  return connection_.query(select_checkins("IS NOT NULL")).all(db::row_to_person);
}

Result<std::vector<Person>> Database::get_checkins_due(Timestamp now) {
  return connection_.query(select_checkins("< ?"), start_of_tomorrow(now)).all(db::row_to_person);
}

Result<void> Database::set_checkin_date(Uuid person_id, Timestamp when) {
  return connection_.execute("UPDATE persons SET checkin_date = ?, updated_at = ? WHERE id = ?",
                             when, Timestamp::now(), person_id);
}

Result<void> Database::clear_checkin_date(Uuid person_id) {
  return connection_.execute("UPDATE persons SET checkin_date = NULL, updated_at = ? WHERE id = ?",
                             Timestamp::now(), person_id);
}

}  // namespace kinfolio
