#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "base/time.h"
#include "db/sqlite.h"

/// What every query of the Messages database shares.
namespace kinfolio::cli::messages::macos {

/// Read-only. Absent when the file is missing or we may not read it.
Result<std::optional<db::Connection>> open_messages_db();

bool is_locked_or_encrypted(const Error& error);

/// The outcome of a failed query: `empty` when the database is locked or encrypted.
template <class T>
Result<T> empty_or_failure(T empty, const Error& error, std::string_view context) {
  if (is_locked_or_encrypted(error)) return empty;
  return fail_because(error, std::string(context));
}

/// Messages writes while we read, so a failure to go on ends the rows and is no error.
inline std::optional<db::Row> next_row(db::Query& query) {
  return query.next().value_or(std::nullopt);
}

/// A stored date counts from 2001 in nanoseconds, microseconds or seconds, told by its size.
/// One that no calendar holds reads as the current time.
Timestamp apple_timestamp_to_datetime(int64_t stored);

/// Nanoseconds since 2001, saturating beyond the 292 years that fit on either side.
int64_t to_apple_timestamp(Timestamp time);

/// The plain text, else the archived one; absent when both are missing or empty.
std::optional<std::string_view> extract_message_text(std::optional<std::string_view> plain,
                                                     std::optional<std::string_view> archive);

/// The same for a row whose first columns are `text` and `attributedBody`.
std::optional<std::string_view> read_message_text(db::Row& row);

}  // namespace kinfolio::cli::messages::macos
