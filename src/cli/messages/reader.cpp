#include "cli/messages/reader.h"

#include "base/text.h"
#include "cli/messages/messages_db.h"

namespace kinfolio::cli::messages::macos {
namespace {

/// The digits of a North American number without its leading 1.
constexpr size_t kNationalDigits = 10;
/// The newest rows may be attachments or reactions, which have no text.
constexpr int32_t kRowsForLastMessage = 10;

MessageService parse_service(std::string_view service_name) {
  const std::string name = text::to_lower(service_name);
  if (text::contains(name, "imessage")) return MessageService::IMessage;
  if (text::contains(name, "sms")) return MessageService::Sms;
  return MessageService::Unknown;
}

std::vector<std::string> handle_spellings(const std::vector<std::string>& phones,
                                          const std::vector<std::string>& emails) {
  std::vector<std::string> spellings;
  for (const std::string& phone : phones) {
    const std::vector<std::string> patterns = phone_handle_patterns(phone);
    spellings.insert(spellings.end(), patterns.begin(), patterns.end());
  }
  // SQLite's LOWER knows ASCII letters only, so the spellings must be lowered no further.
  for (const std::string& email : emails) spellings.push_back(text::to_ascii_lower(email));
  return spellings;
}

/// `spellings` have their ASCII letters in lower case.
Result<std::vector<int64_t>> find_handles(db::Connection& connection,
                                          const std::vector<std::string>& spellings) {
  std::vector<int64_t> handles;
  db::Query query = connection.query(fmt::format("SELECT ROWID FROM handle WHERE LOWER(id) IN ({})",
                                                 db::placeholders(spellings.size())),
                                     spellings);
  if (const Result<void> prepared = query.prepared(); !prepared) {
    return empty_or_failure(handles, prepared.error(), "Failed to query handles");
  }
  while (std::optional<db::Row> row = next_row(query)) {
    const int64_t handle = row->int64(0);
    if (!row->error()) handles.push_back(handle);
  }
  return handles;
}

Result<std::vector<LastMessage>> read_messages(db::Connection& connection,
                                               const std::vector<int64_t>& handles, int32_t limit) {
  db::Query query =
      connection.query(fmt::format("SELECT m.text, m.attributedBody, m.date, m.is_from_me, h.id "
                                   "FROM message m INNER JOIN handle h ON m.handle_id = h.ROWID "
                                   "WHERE m.handle_id IN ({}) ORDER BY m.date DESC LIMIT ?",
                                   db::placeholders(handles.size())),
                       handles, limit);
  TRY(with_context(query.prepared(), "Failed to prepare message query"));

  std::vector<LastMessage> messages;
  while (std::optional<db::Row> row = next_row(query)) {
    const std::optional<std::string_view> content = read_message_text(*row);
    if (!content) continue;
    LastMessage message{.text = std::string(*content),
                        .handle = row->text(4),
                        .date = apple_timestamp_to_datetime(row->int64(2)),
                        .is_from_me = row->int32(3) != 0};
    if (!row->error()) messages.push_back(std::move(message));
  }
  return messages;
}

}  // namespace

std::string normalize_phone(std::string_view number) {
  std::string digits = text::keep_digits(number);
  if (digits.size() == kNationalDigits + 1 && digits.front() == '1') digits.erase(0, 1);
  return digits;
}

std::vector<std::string> phone_handle_patterns(std::string_view number) {
  const std::string digits = normalize_phone(number);
  if (digits.empty()) return {};
  std::vector<std::string> patterns{digits, "+1" + digits, "+" + digits};
  if (digits.size() == kNationalDigits) patterns.push_back("1" + digits);
  return patterns;
}

bool phones_match(const PhoneDigits& a, const PhoneDigits& b) {
  if (a.digits.empty() || b.digits.empty()) return false;
  return a.digits.ends_with(b.digits) || b.digits.ends_with(a.digits);
}

Result<MessageService> detect_service_for_phone(std::string_view number) {
  std::optional<db::Connection> connection = TRY(open_messages_db());
  const std::vector<std::string> patterns = phone_handle_patterns(number);
  if (!connection || patterns.empty()) return MessageService::Unknown;

  db::Query query = connection->query(
      fmt::format("SELECT c.service_name FROM chat c "
                  "INNER JOIN chat_handle_join chj ON c.ROWID = chj.chat_id "
                  "INNER JOIN handle h ON chj.handle_id = h.ROWID "
                  "WHERE h.id IN ({}) ORDER BY c.last_read_message_timestamp DESC LIMIT 1",
                  db::placeholders(patterns.size())),
      patterns);
  if (const Result<void> prepared = query.prepared(); !prepared) {
    return empty_or_failure(MessageService::Unknown, prepared.error(),
                            "Failed to query chat service");
  }
  const auto service = query.first([](db::Row& row) { return parse_service(row.text_view(0)); });
  if (!service) {
    return empty_or_failure(MessageService::Unknown, service.error(), "Failed to detect service");
  }
  return service->value_or(MessageService::Unknown);
}

Result<std::vector<LastMessage>> get_messages_for_handles(const std::vector<std::string>& phones,
                                                          const std::vector<std::string>& emails,
                                                          int32_t limit) {
  const std::vector<LastMessage> none;
  const std::vector<std::string> spellings = handle_spellings(phones, emails);
  if (spellings.empty()) return none;
  std::optional<db::Connection> connection = TRY(open_messages_db());
  if (!connection) return none;
  const std::vector<int64_t> handles = TRY(find_handles(*connection, spellings));
  if (handles.empty()) return none;
  return read_messages(*connection, handles, limit);
}

Result<std::optional<LastMessage>> get_last_message_for_handles(
    const std::vector<std::string>& phones, const std::vector<std::string>& emails) {
  std::vector<LastMessage> messages =
      TRY(get_messages_for_handles(phones, emails, kRowsForLastMessage));
  if (messages.empty()) return std::nullopt;
  return std::move(messages.front());
}

Result<std::vector<RecentHandle>> get_recent_message_handles(uint32_t days) {
  std::vector<RecentHandle> handles;
  std::optional<db::Connection> connection = TRY(open_messages_db());
  if (!connection) return handles;

  // Beside a single MAX, SQLite takes h.ROWID from the row of the newest message.
  db::Query query = connection->query(
      "SELECT h.id, MAX(m.date) AS last_date, "
      "  (SELECT c.service_name FROM chat c "
      "   INNER JOIN chat_handle_join chj ON c.ROWID = chj.chat_id WHERE chj.handle_id = h.ROWID "
      "   ORDER BY c.last_read_message_timestamp DESC LIMIT 1) "
      "FROM message m INNER JOIN handle h ON m.handle_id = h.ROWID "
      "WHERE m.date >= ? GROUP BY h.id ORDER BY last_date DESC",
      to_apple_timestamp(Timestamp::now().plus_seconds(-kSecondsPerDay * days)));
  if (const Result<void> prepared = query.prepared(); !prepared) {
    return empty_or_failure(handles, prepared.error(), "Failed to query recent handles");
  }
  while (std::optional<db::Row> row = next_row(query)) {
    RecentHandle handle{.handle = row->text(0),
                        .last_date = apple_timestamp_to_datetime(row->int64(1)),
                        .service = parse_service(row->optional_text(2).value_or(""))};
    if (!row->error()) handles.push_back(std::move(handle));
  }
  return handles;
}

}  // namespace kinfolio::cli::messages::macos
