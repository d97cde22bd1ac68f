/*
 * Stores API keys by hash, along with their webhook address and the recipient patterns allowed to
 * each key. The reads of whole keys share one column list and one row reader, so those two must
 * change together; allowlist entries have a reader of their own. Writes that give a bool tell
 * whether a row was changed, so an unknown identifier yields false and not an error.
 */
#include "db/database.h"
#include "db/gateway_rows.h"

namespace kinfolio {
namespace {

// The columns stand in the order in which `row_to_api_key` reads them, from 0 for `id` to 9 for
// `webhook_url`. `rest` becomes part of the SQL text, so values belong in bound parameters, as in
// the lookup by hash.
std::string select_keys(std::string_view rest) {
  return fmt::format(
      "SELECT id, name, key_hash, key_prefix, created_at, last_used_at, revoked_at, "
      "rate_limit_per_hour, rate_limit_per_day, webhook_url FROM api_keys {}",
      rest);
}

ApiKey row_to_api_key(db::Row& row) {
  return {.id = row.text(0),
          .name = row.text(1),
          .key_hash = row.text(2),
          .key_prefix = row.text(3),
          .created_at = row.time(4),
          .last_used_at = db::optional_stamp(row, 5),
          .revoked_at = db::optional_stamp(row, 6),
          .rate_limit_per_hour = row.int32(7),
          .rate_limit_per_day = row.int32(8),
          .webhook_url = row.optional_text(9)};
}

// The positions follow the column list in `list_allowlist_entries`.
AllowlistEntry row_to_allowlist_entry(db::Row& row) {
  return {.id = row.text(0),
          .api_key_id = row.text(1),
          .recipient_pattern = row.text(2),
          .created_at = row.time(3)};
}

}  // namespace

// Columns that are not named here, such as the rate limits, take the defaults of the table.
Result<void> Database::insert_api_key(std::string_view id, std::string_view name,
                                      std::string_view key_hash, std::string_view key_prefix) {
  return connection_.execute(
      "INSERT INTO api_keys (id, name, key_hash, key_prefix, created_at) VALUES (?, ?, ?, ?, ?)",
      id, name, key_hash, key_prefix, Timestamp::now());
}

Result<std::vector<ApiKey>> Database::list_api_keys() {
  // `all_readable` leaves out a row that cannot be read, so one damaged key does not fail the
  // whole list.
  return connection_.query(select_keys("ORDER BY created_at DESC")).all_readable(row_to_api_key);
}

// There is no condition on `revoked_at`: a revoked key is found too, with that field set, and the
// caller has to look at it.
Result<std::optional<ApiKey>> Database::find_api_key_by_hash(std::string_view key_hash) {
  return connection_.query(select_keys("WHERE key_hash = ?"), key_hash).first(row_to_api_key);
}

Result<void> Database::touch_api_key(std::string_view id) {
  return connection_.execute("UPDATE api_keys SET last_used_at = ? WHERE id = ?", Timestamp::now(),
                             id);
}

// The condition on `revoked_at` keeps the time of the first revocation. A second call matches no
// row and gives false.
Result<bool> Database::revoke_api_key(std::string_view id) {
  constexpr std::string_view kSql =
      "UPDATE api_keys SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL";
  return TRY(connection_.query(kSql, Timestamp::now(), id).run()) > 0;
}

// An unknown key and a key without a webhook both give an absent result. The condition also keeps
// NULL away from `row.text`, which reads a plain string.
Result<std::optional<std::string>> Database::get_api_key_webhook(std::string_view id) {
  constexpr std::string_view kSql =
      "SELECT webhook_url FROM api_keys WHERE id = ? AND webhook_url IS NOT NULL";
  return connection_.query(kSql, id).first([](db::Row& row) { return row.text(0); });
}

Result<bool> Database::set_api_key_webhook(std::string_view id,
                                           const std::optional<std::string>& url) {
  constexpr std::string_view kSql = "UPDATE api_keys SET webhook_url = ? WHERE id = ?";
  // SQLite counts the rows that an UPDATE matches, so setting the same address again still gives
  // true.
  return TRY(connection_.query(kSql, url, id).run()) > 0;
}

Result<bool> Database::insert_allowlist_entry(std::string_view id, std::string_view api_key_id,
                                              std::string_view pattern) {
  constexpr std::string_view kSql =
      "INSERT OR IGNORE INTO api_key_allowlists (id, api_key_id, recipient_pattern, created_at) "
      "VALUES (?, ?, ?, ?)";
  // OR IGNORE skips a row that would break a uniqueness rule of the table, so such a duplicate
  // gives false instead of an error.
  return TRY(connection_.query(kSql, id, api_key_id, pattern, Timestamp::now()).run()) > 0;
}

Result<bool> Database::delete_allowlist_entry(std::string_view api_key_id,
                                              std::string_view pattern) {
  constexpr std::string_view kSql =
      "DELETE FROM api_key_allowlists WHERE api_key_id = ? AND recipient_pattern = ?";
  return TRY(connection_.query(kSql, api_key_id, pattern).run()) > 0;
}

Result<std::vector<AllowlistEntry>> Database::list_allowlist_entries(std::string_view api_key_id) {
  constexpr std::string_view kSql =
      "SELECT id, api_key_id, recipient_pattern, created_at FROM api_key_allowlists "
      "WHERE api_key_id = ? ORDER BY created_at";
  return connection_.query(kSql, api_key_id).all(row_to_allowlist_entry);
}

}  // namespace kinfolio
