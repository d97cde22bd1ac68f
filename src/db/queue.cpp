/*
 * Keeps outgoing messages in `communication_queue` and records what becomes of them. An entry
 * starts as 'pending'; a status change stamps `reviewed_at`, and the outcome of sending stamps
 * `sent_at`. Entries that are 'pending' or 'flagged' count as waiting, a condition shared by
 * claiming, listing and counting. The history functions build on one filtered query, so the list
 * and its count apply the same filters.
 */
#include "db/database.h"
#include "db/gateway_rows.h"

namespace kinfolio {
namespace {

// The order must match the indexes in `row_to_queue_entry`. The `q.` prefix is needed because
// `api_keys`, joined for the history, also has `id` and `created_at`.
constexpr std::string_view kColumns =
    "q.id, q.api_key_id, q.channel, q.recipient_address, q.recipient_name, q.subject, q.body, "
    "q.priority, q.status, q.agent_context, q.created_at, q.reviewed_at, q.sent_at, "
    "q.error_message";
constexpr std::string_view kIsWaiting = "status IN ('pending', 'flagged')";
// Ends with its WHERE clause so that `claim_queue_entry` can append a further condition.
constexpr std::string_view kSetStatus =
    "UPDATE communication_queue SET status = ?, reviewed_at = ? WHERE id = ?";

QueueEntry row_to_queue_entry(db::Row& row) {
  return {.id = row.text(0),
          .api_key_id = row.text(1),
          .channel = row.text(2),
          .recipient_address = row.text(3),
          .recipient_name = row.optional_text(4),
          .subject = row.optional_text(5),
          .body = row.text(6),
          .priority = row.text(7),
          .status = row.text(8),
          .agent_context = row.optional_text(9),
          .created_at = row.time(10),
          .reviewed_at = db::optional_stamp(row, 11),
          .sent_at = db::optional_stamp(row, 12),
          .error_message = row.optional_text(13)};
}

// Index 14 is the key's name, which `list_queue_history` adds after the 14 columns of the entry.
// The name is null when the join finds no key.
HistoryEntry row_to_history_entry(db::Row& row) {
  return {.entry = row_to_queue_entry(row),
          .agent_name = row.optional_text(14).value_or("unknown")};
}

/// The entries that pass the filters which are given; their values are bound already.
db::Query query_history(db::Connection& connection, std::string_view columns,
                        const std::optional<std::string>& status,
                        const std::optional<std::string>& agent, std::string_view rest) {
  // A filter that is not given becomes TRUE, which keeps the clause valid: with only a status it
  // reads "WHERE q.status = ? AND TRUE".
  db::Query query = connection.query(fmt::format(
      "SELECT {} FROM communication_queue q LEFT JOIN api_keys k ON q.api_key_id = k.id "
      "WHERE {} AND {} {}",
      columns, status ? "q.status = ?" : "TRUE", agent ? "k.name LIKE ?" : "TRUE", rest));
  // Binding follows the order of the placeholders: status, agent, then whatever `rest` needs,
  // which the caller binds.
  if (status) query.bind(*status);
  // Matches any part of the name, and LIKE ignores the case of ASCII letters: "bot" finds
  // "MailBot". Entries without a key name drop out once this filter is set.
  if (agent) query.bind(fmt::format("%{}%", *agent));
  return query;
}

}  // namespace

// The status and creation time in `entry` are not used: a new entry is 'pending' and dated now.
Result<void> Database::insert_queue_entry(const QueueEntry& entry) {
  return connection_.execute(
      "INSERT INTO communication_queue (id, api_key_id, channel, recipient_address, "
      "recipient_name, subject, body, priority, status, agent_context, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?, ?)",
      entry.id, entry.api_key_id, entry.channel, entry.recipient_address, entry.recipient_name,
      entry.subject, entry.body, entry.priority, entry.agent_context, Timestamp::now());
}

Result<std::optional<QueueEntry>> Database::get_queue_entry(std::string_view id) {
  const std::string sql =
      fmt::format("SELECT {} FROM communication_queue q WHERE id = ?", kColumns);
  return connection_.query(sql, id).first(row_to_queue_entry);
}

// Applies whatever the present status is; `claim_queue_entry` is the variant that requires a
// waiting entry. False means that the id is unknown.
Result<bool> Database::update_queue_status(std::string_view id, std::string_view status) {
  return TRY(connection_.query(kSetStatus, status, Timestamp::now(), id).run()) > 0;
}

// Test and change are one statement, so two callers cannot both move an entry from 'pending' to,
// say, 'approved': the second finds it no longer waiting and gets false. Claiming with a status
// that itself counts as waiting would leave the entry open to another claim.
Result<bool> Database::claim_queue_entry(std::string_view id, std::string_view status) {
  const std::string sql = fmt::format("{} AND {}", kSetStatus, kIsWaiting);
  return TRY(connection_.query(sql, status, Timestamp::now(), id).run()) > 0;
}

Result<bool> Database::mark_queue_sent(std::string_view id) {
  constexpr std::string_view kSql =
      "UPDATE communication_queue SET status = 'sent', sent_at = ? WHERE id = ?";
  return TRY(connection_.query(kSql, Timestamp::now(), id).run()) > 0;
}

// `sent_at` is stamped here too, so a time in that column does not show that the message went out;
// the status does.
Result<bool> Database::mark_queue_failed(std::string_view id, std::string_view error_message) {
  constexpr std::string_view kSql =
      "UPDATE communication_queue SET status = 'failed', sent_at = ?, error_message = ? "
      "WHERE id = ?";
  return TRY(connection_.query(kSql, Timestamp::now(), error_message, id).run()) > 0;
}

// Includes entries of every status, and those created exactly at `since`.
Result<int64_t> Database::count_queue_since(std::string_view api_key_id, Timestamp since) {
  // The plus sign keeps SQLite on the recent entries instead of on the key's whole history.
  constexpr std::string_view kSql =
      "SELECT COUNT(*) FROM communication_queue WHERE +api_key_id = ? AND created_at >= ?";
  return connection_.query(kSql, api_key_id, since).integer();
}

Result<std::vector<QueueEntry>> Database::list_pending_queue() {
  // Flagged entries come first whatever their priority, so a flagged 'normal' precedes a pending
  // 'urgent'. Within a priority the oldest leads, and any priority not named here ranks last.
  const std::string sql = fmt::format(
      "SELECT {} FROM communication_queue q WHERE {} "
      "ORDER BY CASE status WHEN 'flagged' THEN 0 ELSE 1 END, "
      "CASE priority WHEN 'urgent' THEN 0 WHEN 'high' THEN 1 WHEN 'normal' THEN 2 ELSE 3 END, "
      "created_at",
      kColumns, kIsWaiting);
  return connection_.query(sql).all_readable(row_to_queue_entry);
}

Result<int64_t> Database::count_pending_queue() {
  const std::string sql =
      fmt::format("SELECT COUNT(*) FROM communication_queue WHERE {}", kIsWaiting);
  return connection_.query(sql).integer();
}

Result<std::vector<HistoryEntry>> Database::list_queue_history(
    const std::optional<std::string>& status, const std::optional<std::string>& agent,
    uint64_t limit) {
  // A limit beyond the signed range turns negative, which to SQLite is no limit.
  return query_history(connection_, fmt::format("{}, k.name", kColumns), status, agent,
                       "ORDER BY q.created_at DESC LIMIT ?")
      .bind(static_cast<int64_t>(limit))
      .all_readable(row_to_history_entry);
}

// The join goes by the primary key of `api_keys`, so it never doubles an entry, and the count is
// the total before any limit.
Result<int64_t> Database::count_queue_history(const std::optional<std::string>& status,
                                              const std::optional<std::string>& agent) {
  return query_history(connection_, "COUNT(*)", status, agent, "").integer();
}

}  // namespace kinfolio
