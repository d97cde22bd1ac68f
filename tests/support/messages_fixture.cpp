/*
 * Builds a Messages database in SQLite below a home folder and fills it with rows for tests. The
 * constructor makes the folder, file and tables; later calls insert through the same open
 * connection. Messages and chats share handle rows, which are made on first use. SQL failures
 * surface as exceptions through `must`.
 */
#include "support/messages_fixture.h"

#include "support/results.h"

namespace kinfolio::test {
namespace {

using namespace std::string_view_literals;

// The columns that we read, and the indexes that Messages keeps on them.
constexpr const char* kSchema = R"(
  PRAGMA synchronous = OFF;
  CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL,
                       service TEXT NOT NULL DEFAULT 'iMessage', UNIQUE (id, service));
  CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT,
                        handle_id INTEGER DEFAULT 0, attributedBody BLOB, date INTEGER,
                        is_from_me INTEGER DEFAULT 0);
  CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, service_name TEXT,
                     last_read_message_timestamp INTEGER DEFAULT 0);
  CREATE TABLE chat_handle_join (chat_id INTEGER, handle_id INTEGER, UNIQUE (chat_id, handle_id));
  CREATE INDEX message_idx_date ON message (date);
  CREATE INDEX message_idx_handle ON message (handle_id, date);
  CREATE INDEX message_idx_handle_id ON message (handle_id);
  CREATE INDEX chat_handle_join_idx_handle_id ON chat_handle_join (handle_id);
)";

// The `sv` suffix keeps the zero bytes within the literal; as a C string it would end at the
// first.
constexpr std::string_view kBeforeText =
    "\x04\x0Bstreamtyped\x81\xE8\x03\x84\x01@\x84\x84\x84\x12NSAttributedString\x00"
    "\x84\x84\x08NSObject\x00\x85\x92\x84\x84\x84\x08NSString\x01\x94\x84\x01+"sv;
constexpr std::string_view kAfterText =
    "\x86\x84\x02iI\x01\x05\x92\x84\x84\x84\x0CNSDictionary\x00\x94\x84\x01i\x01\x92\x84\x96\x96"
    "\x1D__kIMMessagePartAttributeName\x86\x92\x84\x84\x84\x08NSNumber\x00\x84\x84\x07NSValue\x00"
    "\x94\x84\x01*\x84\x99\x99\x00\x86\x86\x86"sv;

// Lengths below 0x80 take one byte; longer ones take a marker and then 2 or 4 bytes, lowest first.
// So 5 gives 05, 300 (0x012C) gives 81 2C 01, and 0x8000 gives 82 00 80 00 00.
std::string archive_length(size_t length) {
  if (length < 0x80) return {static_cast<char>(length)};
  const int size = length < 0x8000 ? 2 : 4;
  std::string bytes = size == 2 ? "\x81" : "\x82";
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(length >> (8 * i));
  return bytes;
}

// The tables are created unconditionally, so a second fixture on the same home fails here.
db::Connection create(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  db::Connection connection = must(db::Connection::open(file, db::Access::ReadWrite));
  must(connection.execute_script(kSchema));
  return connection;
}

}  // namespace

std::string archive_text(std::string_view text) {
  return fmt::format("{}{}{}{}", kBeforeText, archive_length(text.size()), text, kAfterText);
}

// `file_` is declared before `connection_`, so the path is set when `create` reads it.
MessagesFixture::MessagesFixture(const std::filesystem::path& home)
    : file_(home / "Library/Messages/chat.db"), connection_(create(file_)) {}

void MessagesFixture::add(const FixtureMessage& message) {
  constexpr int64_t kStartOf2001 = 978'307'200;
  // Nanoseconds since 2001 began in UTC: Unix second 978307201 with 5 nanoseconds becomes
  // 1000000005.
  const int64_t date =
      (message.date.unix_seconds - kStartOf2001) * 1'000'000'000 + message.date.nanoseconds;
  // The archive is stored even when `text` is not NULL.
  must(connection_.execute(
      "INSERT INTO message (text, attributedBody, date, is_from_me, handle_id) "
      "VALUES (?, CAST(? AS BLOB), ?, ?, ?)",
      message.is_archived ? std::nullopt : std::optional(message.text), archive_text(message.text),
      date, message.is_from_me ? 1 : 0, handle_row(message.handle)));
}

void MessagesFixture::add_chat(const std::string& handle, const std::string& service,
                               int64_t last_read) {
  // Must precede the chat's insert: a new handle would change last_insert_rowid(), which the join
  // below needs to be the chat's.
  const int64_t row = handle_row(handle);
  must(connection_.execute(
      "INSERT INTO chat (service_name, last_read_message_timestamp) VALUES (?, ?)", service,
      last_read));
  must(connection_.execute("INSERT INTO chat_handle_join VALUES (last_insert_rowid(), ?)", row));
}

int64_t MessagesFixture::handle_row(const std::string& handle) {
  const int64_t row =
      must(connection_.query("SELECT ROWID FROM handle WHERE id = ?", handle).integer());
  // AUTOINCREMENT starts at 1, so 0 can mean an unknown handle.
  if (row != 0) return row;
  must(connection_.execute("INSERT INTO handle (id) VALUES (?)", handle));
  return must(connection_.query("SELECT last_insert_rowid()").integer());
}

}  // namespace kinfolio::test
