/*
 * Stores tasks and lists them in several orders. Every listing builds its SQL with `select_tasks`
 * and reads it with `row_to_task`, so all of them share one column list. A task counts as open
 * while `completed_at` is NULL. Changes to an existing task stamp `updated_at` with the current
 * time.
 */
#include "db/database.h"

namespace kinfolio {
namespace {

// The order is shared by `select_tasks`, the eleven parameters of `insert_task` and the positions
// 0 to 10 in `row_to_task`. A new column has to be added to all of them, and to `update_task` if
// it can change.
constexpr std::string_view kColumns =
    "id, title, description, quadrant, deadline, completed_at, person_id, parent_id, "
    "privacy_level, created_at, updated_at";

/// A damaged link reads as no link.
std::optional<Uuid> optional_link(db::Row& row, int column) {
  // Text that is no UUID gives an absent link and leaves the row readable. A value that is not
  // text at all still makes the row an error, through `text_view`.
  return row.is_null(column) ? std::nullopt : Uuid::parse(row.text_view(column));
}

Task row_to_task(db::Row& row) {
  return {.id = row.uuid(0),
          .title = row.text(1),
          .description = row.optional_text(2),
          .quadrant = static_cast<uint8_t>(row.int64(3)),
          .deadline = row.optional_time(4),
          .completed_at = row.optional_time(5),
          .person_id = optional_link(row, 6),
          .parent_id = optional_link(row, 7),
          .privacy_level = parse_privacy_level(row.text_view(8)),
          .created_at = row.time(9),
          .updated_at = row.time(10)};
}

// Both arguments become part of the SQL, so they must be fixed text, with values left as question
// marks. `order` comes last and may therefore carry a LIMIT.
std::string select_tasks(std::string_view condition, std::string_view order) {
  return fmt::format("SELECT {} FROM tasks WHERE {} ORDER BY {}", kColumns, condition, order);
}

std::string_view condition_of(TaskFilter filter) {
  // TRUE keeps the WHERE clause valid when nothing is filtered out.
  return filter == TaskFilter::Open ? "completed_at IS NULL" : "TRUE";
}

}  // namespace

Result<void> Database::insert_task(const Task& task) {
  return connection_.execute(
      fmt::format("INSERT INTO tasks ({}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kColumns),
      task.id, task.title, task.description, task.quadrant, task.deadline, task.completed_at,
      task.person_id, task.parent_id, task.privacy_level, task.created_at, task.updated_at);
}

// Ignores the task's own `updated_at` and leaves `created_at` alone. An unknown id changes nothing
// and is no error.
Result<void> Database::update_task(const Task& task) {
  return connection_.execute(
      "UPDATE tasks SET title = ?, description = ?, quadrant = ?, deadline = ?, completed_at = ?, "
      "person_id = ?, parent_id = ?, privacy_level = ?, updated_at = ? WHERE id = ?",
      task.title, task.description, task.quadrant, task.deadline, task.completed_at, task.person_id,
      task.parent_id, task.privacy_level, Timestamp::now(), task.id);
}

// The numbered parameter ?1 is bound once and used twice, so both columns get the same instant.
// Completing a finished task again moves its completion time, and the result is false only if
// there is no such task.
Result<bool> Database::complete_task(Uuid id) {
  constexpr std::string_view kSql =
      "UPDATE tasks SET completed_at = ?1, updated_at = ?1 WHERE id = ?2";
  return TRY(connection_.query(kSql, Timestamp::now(), id).run()) > 0;
}

// True for a task that was already open too, since SQLite counts each row matched by the UPDATE.
Result<bool> Database::uncomplete_task(Uuid id) {
  constexpr std::string_view kSql =
      "UPDATE tasks SET completed_at = NULL, updated_at = ? WHERE id = ?";
  return TRY(connection_.query(kSql, Timestamp::now(), id).run()) > 0;
}

Result<bool> Database::delete_task(Uuid id) {
  return TRY(connection_.query("DELETE FROM tasks WHERE id = ?", id).run()) > 0;
}

// The quadrant outweighs the deadline: an undated task in quadrant 1 comes before a dated one in
// quadrant 2.
Result<std::vector<Task>> Database::list_tasks(TaskFilter filter) {
  const std::string sql =
      select_tasks(condition_of(filter), "quadrant, deadline NULLS LAST, created_at");
  return connection_.query(sql).all(row_to_task);
}

// Here the deadline comes first, so tasks without one go to the end whatever their quadrant.
Result<std::vector<Task>> Database::list_tasks_by_deadline(TaskFilter filter) {
  const std::string sql =
      select_tasks(condition_of(filter), "deadline NULLS LAST, quadrant, created_at");
  return connection_.query(sql).all(row_to_task);
}

// Includes completed tasks.
Result<std::vector<Task>> Database::get_tasks_for_person(Uuid person_id) {
  const std::string sql = select_tasks("person_id = ?", "quadrant, deadline NULLS LAST");
  return connection_.query(sql, person_id).all(row_to_task);
}

Result<std::vector<Task>> Database::get_pending_tasks_for_person(Uuid person_id, uint32_t limit) {
  // The plus sign keeps SQLite on the person's tasks instead of on everyone's open ones.
  const std::string sql = select_tasks("person_id = ? AND +completed_at IS NULL",
                                       "quadrant, deadline NULLS LAST LIMIT ?");
  // The limit is bound second because its question mark stands at the very end, after ORDER BY.
  return connection_.query(sql, person_id, limit).all(row_to_task);
}

// Within a quadrant the newest comes first, and deadlines play no part.
Result<std::vector<Task>> Database::get_unlinked_pending_tasks() {
  const std::string sql =
      select_tasks("person_id IS NULL AND completed_at IS NULL", "quadrant, created_at DESC");
  return connection_.query(sql).all(row_to_task);
}

Result<uint32_t> Database::count_pending_tasks() {
  constexpr std::string_view kSql = "SELECT COUNT(*) FROM tasks WHERE completed_at IS NULL";
  return static_cast<uint32_t>(TRY(connection_.query(kSql).integer()));
}

Result<uint32_t> Database::count_completed_tasks() {
  constexpr std::string_view kSql = "SELECT COUNT(*) FROM tasks WHERE completed_at IS NOT NULL";
  return static_cast<uint32_t>(TRY(connection_.query(kSql).integer()));
}

}  // namespace kinfolio
