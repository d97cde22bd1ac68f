/*
 * Opens the Messages database for reading and translates what its rows hold: dates counted from
 * 2001 in differing units, and text that may sit in either of two columns. A database that is
 * missing or may not be read is reported as absent rather than as an error. The date functions go
 * both ways, but writing always uses nanoseconds while reading has to work out the unit.
 */
#include "cli/messages/messages_db.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "base/text.h"
#include "platform/paths.h"
#include "platform/typed_stream.h"

namespace kinfolio::cli::messages::macos {
namespace {

// The start of 2001 in Unix seconds; added when reading a stored date and subtracted when making
// one.
constexpr int64_t kAppleEpoch = 978'307'200;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kLargestInMicroseconds = 1'000'000'000'000'000;
constexpr int64_t kLargestInSeconds = 1'000'000'000'000;
/// About 260,000 years before 2001.
constexpr int64_t kSmallestInSeconds = -8'200'000'000'000;

// The phrases must be in lower case, because the error text is lowered before the search. The
// causes are searched along with the message, and one phrase is enough.
bool mentions(const Error& error, std::initializer_list<std::string_view> phrases) {
  const std::string said = text::to_ascii_lower(error.message + text::join(error.causes, " "));
  return std::any_of(phrases.begin(), phrases.end(),
                     [&](std::string_view phrase) { return text::contains(said, phrase); });
}

}  // namespace

Result<std::optional<db::Connection>> open_messages_db() {
  const std::filesystem::path home = platform::environment_variable("HOME").value_or("/");
  const std::filesystem::path file = home / "Library/Messages/chat.db";
  // Passing an error code keeps `exists` from throwing. If the path cannot be examined, it answers
  // false and the database counts as absent.
  std::error_code not_visible;
  if (!std::filesystem::exists(file, not_visible)) return std::nullopt;

  Result<db::Connection> connection = db::Connection::open(file, db::Access::ReadOnly);
  if (connection) return std::optional(std::move(*connection));
  // The file exists but we are not let in, which callers treat like a missing one. Other errors
  // are passed on with their cause.
  if (mentions(connection.error(), {"permission", "unable to open"})) return std::nullopt;
  return fail_because(connection.error(), "Failed to open Messages database");
}

bool is_locked_or_encrypted(const Error& error) {
  // Current releases of SQLite say of an encrypted file only that it is "not a database".
  return mentions(error, {"locked", "encrypted", "not a database"});
}

Timestamp apple_timestamp_to_datetime(int64_t stored) {
  // The largest unit must be tested first, since a count of nanoseconds also exceeds the bound for
  // microseconds. For example, 700,000,000,000,000,000 and 700,000,000,000,000 both come to
  // 700,000,000 seconds after the epoch, the first by this line and the second by the next.
  if (stored > kLargestInMicroseconds) return {kAppleEpoch + stored / kNanosecondsPerSecond};
  if (stored > kLargestInSeconds) return {kAppleEpoch + stored / kMicrosecondsPerSecond};
  if (stored < kSmallestInSeconds) return Timestamp::now();
  return {kAppleEpoch + stored};
}

int64_t to_apple_timestamp(Timestamp time) {
  // The whole seconds whose nanoseconds still fit in 64 bits: 9,223,372,036. The clamp below comes
  // before the multiplication, which would overflow for anything larger.
  constexpr int64_t kReach = std::numeric_limits<int64_t>::max() / kNanosecondsPerSecond;
  return std::clamp(time.unix_seconds - kAppleEpoch, -kReach, kReach) * kNanosecondsPerSecond;
}

std::optional<std::string_view> extract_message_text(std::optional<std::string_view> plain,
                                                     std::optional<std::string_view> archive) {
  // Empty plain text does not count as text, so the archive still gets its chance. The view
  // returned here points at the caller's bytes, which must outlive it.
  if (plain && !plain->empty()) return plain;
  if (!archive) return std::nullopt;
  const std::optional<std::string_view> decoded = platform::decode_attributed_string(*archive);
  // An archive that decodes to nothing is made absent, as is one that cannot be decoded, so
  // callers need not test for empty text.
  if (decoded && decoded->empty()) return std::nullopt;
  return decoded;
}

std::optional<std::string_view> read_message_text(db::Row& row) {
  // A null column becomes an empty view, which the function below treats as missing. The query
  // must select the plain text as column 0 and the archive as column 1.
  const std::string_view plain = row.is_null(0) ? std::string_view() : row.text_view(0);
  return extract_message_text(plain, row.optional_blob(1));
}

}  // namespace kinfolio::cli::messages::macos
