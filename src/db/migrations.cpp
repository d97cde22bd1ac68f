/*
 * Brings a store of an older version up to the current one. The version number kept in
 * schema_version is also the index of the next step in kSteps, so migrate runs steps from that
 * position until none is left. Each step commits together with its new version number and any rows
 * it seeds, inside one outer transaction. The order of kSteps is therefore fixed: new steps go at
 * the end, and existing ones must keep their place.
 */
#include <array>

#include "base/text.h"
#include "db/database.h"
#include "db/schema.h"

namespace kinfolio {
namespace {

using db::Connection;
namespace schema = db::schema;

Result<bool> has_column(Connection& connection, std::string_view table, std::string_view column) {
  constexpr std::string_view kSql = "SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?";
  return TRY(connection.query(kSql, table, column).integer()) > 0;
}

/// Passes over a column that exists, so that a file whose version record lags behind still opens.
Result<void> add_column(Connection& connection, std::string_view table, std::string_view column,
                        std::string_view definition) {
  if (TRY(has_column(connection, table, column))) return {};
  return connection.execute_script(
      fmt::format("ALTER TABLE {} ADD COLUMN {} {};", table, column, definition));
}

Result<void> create_contact_tables(Connection& connection) {
  return connection.execute_script(fmt::format("CREATE TABLE IF NOT EXISTS persons ({});{}{}",
                                               schema::kFirstPersonColumns, schema::kPersonIndexes,
                                               schema::kContactTables));
}

Result<void> add_photo_path(Connection& connection) {
  return add_column(connection, "persons", "photo_path", "TEXT");
}

// Has its own transaction within that of the step, so that remove_photo_path can go on to
// rebuild_persons after a failure here.
Result<void> drop_photo_path(Connection& connection) {
  db::Transaction attempt = TRY(connection.begin());
  TRY(connection.execute_script("ALTER TABLE persons DROP COLUMN photo_path;"));
  return attempt.commit();
}

// The values are copied by position, so the SELECT must follow the order of kFirstPersonColumns;
// it leaves out photo_path. The old table must go before the new one can take its name, and its
// indexes vanish with it, so they are created last.
Result<void> rebuild_persons(Connection& connection) {
  return connection.execute_script(fmt::format(R"(
      CREATE TABLE persons_new ({});
      INSERT INTO persons_new
        SELECT id, name_given, name_family, name_middle, name_prefix, name_suffix, name_nickname,
               preferred_name, display_name, sort_name, search_name, name_order, person_type, notes,
               is_active, created_at, updated_at, is_dirty, external_ids
        FROM persons;
      DROP TABLE persons;
      ALTER TABLE persons_new RENAME TO persons;
      {})",
                                               schema::kFirstPersonColumns,
                                               schema::kPersonIndexes));
}

// A store that never had the column, or has already lost it, passes without change. An error from
// the quick way is dropped on purpose, since the rebuild reaches the same end.
Result<void> remove_photo_path(Connection& connection) {
  if (!TRY(has_column(connection, "persons", "photo_path"))) return {};
  // SQLite refuses to drop a column that something else names, such as an index.
  if (drop_photo_path(connection)) return {};
  return rebuild_persons(connection);
}

// The index script runs even if the column was already there, and only after the column is sure to
// exist.
Result<void> add_checkin_date(Connection& connection) {
  TRY(add_column(connection, "persons", "checkin_date", "TEXT"));
  return connection.execute_script(schema::kCheckinIndex);
}

// SQLite adds a NOT NULL column only with a default that is not NULL. Keys stored earlier read as
// 10 per hour and 50 per day.
Result<void> add_rate_limits(Connection& connection) {
  TRY(add_column(connection, "api_keys", "rate_limit_per_hour", "INTEGER NOT NULL DEFAULT 10"));
  return add_column(connection, "api_keys", "rate_limit_per_day", "INTEGER NOT NULL DEFAULT 50");
}

Result<void> add_webhook_url(Connection& connection) {
  return add_column(connection, "api_keys", "webhook_url", "TEXT");
}

// The default of 1 means that persons already stored count as allowed.
Result<void> add_ai_consent(Connection& connection) {
  return add_column(connection, "persons", "ai_contact_allowed", "INTEGER NOT NULL DEFAULT 1");
}

// Turns a script into a function of the Step type, so that steps which only run SQL fit in the
// same table as the others.
template <const char* const& kScript>
Result<void> create(Connection& connection) {
  return connection.execute_script(kScript);
}

using Step = Result<void> (*)(Connection&);

/// The step at position N takes a store from version N to the version in its comment.
constexpr std::array<Step, 14> kSteps = {
    create_contact_tables,            // 1
    add_photo_path,                   // 2
    remove_photo_path,                // 3
    create<schema::kSettings>,        // 4
    create<schema::kOAuthTokens>,     // 5
    create<schema::kTasks>,           // 6
    create<schema::kGateway>,         // 7
    add_checkin_date,                 // 8
    create<schema::kTutorials>,       // 9
    add_rate_limits,                  // 10
    create<schema::kAllowlists>,      // 11
    create<schema::kContentFilters>,  // 12
    add_webhook_url,                  // 13
    add_ai_consent,                   // 14
};
// These two are versions reached, not positions: the tutorials table is made by the step at
// position 8. They must agree with the comments in kSteps.
constexpr int32_t kVersionWithTutorials = 9;
constexpr int32_t kVersionWithContentFilters = 12;

// With 14 steps, version 13 still has one and 14 has none. A negative version, or one from a newer
// program, has none either, so such a store is left as it is.
bool has_step(int32_t version) {
  return version >= 0 && static_cast<size_t>(version) < kSteps.size();
}

}  // namespace

// A missing table or an empty one both mean version 0, a store that has yet to take its first
// step. Any other error is passed on; reading it as 0 would run every step again on a filled
// store.
Result<int32_t> Database::get_schema_version() {
  const Result<std::optional<int32_t>> version =
      connection_.query("SELECT version FROM schema_version LIMIT 1").first([](db::Row& row) {
        return row.int32(0);
      });
  if (version) return version->value_or(0);
  if (text::contains(version.error().message, "no such table")) return 0;
  return fail(version.error());
}

// The fixed id of 1 makes each write replace the same row, so the table holds one version.
Result<void> Database::set_schema_version(int32_t version) {
  return connection_.execute("INSERT OR REPLACE INTO schema_version (id, version) VALUES (1, ?)",
                             version);
}

Result<void> Database::migrate() {
  if (!has_step(TRY(get_schema_version()))) return {};

  // With foreign keys enforced, rebuilding a table would delete the rows that refer to it.
  TRY(connection_.execute_script("PRAGMA foreign_keys = OFF;"));
  // One lock and one flush serve all steps. Those before a failing one are still kept.
  db::Transaction transaction = TRY(connection_.begin());
  // The result is held and not passed through TRY, so that the commit below still keeps the steps
  // that succeeded.
  const Result<void> stepped = run_migration_steps();
  const Result<void> committed = transaction.commit();
  // If a step failed, its error is the one reported, even when the commit failed too.
  return stepped ? committed : stepped;
}

Result<void> Database::run_migration_steps() {
  // Read again under the write lock: another process may have done the work while we waited.
  int32_t version = TRY(get_schema_version());
  while (has_step(version)) {
    // If anything below fails, the function returns before this step's commit, so the recorded
    // version never runs ahead of the tables.
    db::Transaction step = TRY(connection_.begin());
    TRY(kSteps[static_cast<size_t>(version)](connection_));
    // The version is raised before it is stored, so the checks below see the one just reached.
    // After position 8 it is 9, and the new tutorials table gets its rows.
    TRY(set_schema_version(++version));
    if (version == kVersionWithTutorials) TRY(seed_learn_something());
    if (version == kVersionWithContentFilters) TRY(seed_content_filters());
    TRY(step.commit());
  }
  return {};
}

}  // namespace kinfolio
