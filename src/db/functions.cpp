/*
 * Gives SQLite text functions that are written in C++. define_functions registers each entry of a
 * table on one connection, and SQLite then calls the entry's body for each use in a statement. The
 * bodies read their arguments through text_of and leave the result unset when one is NULL, which
 * SQLite takes as a NULL result.
 */
#include "db/functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "base/text.h"

namespace kinfolio::db {
namespace {

// The text call must come before the byte count, since it may convert the value and so change its
// length. The view points into memory that SQLite owns, so it must not outlive the function call.
std::optional<std::string_view> text_of(sqlite3_value* value) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(bytes, static_cast<size_t>(sqlite3_value_bytes(value)));
}

// The transform is a template argument because SQLite takes a plain function pointer, which leaves
// no room for a captured one.
template <std::string (*Transform)(std::string_view)>
void transform_text(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
  const std::optional<std::string_view> given = text_of(arguments[0]);
  if (!given) return;
  const std::string result = Transform(*given);
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local string is gone when this
  // function returns.
  sqlite3_result_text64(context, result.data(), result.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Lowers just `whole`, so `part` must arrive in lower case: "Smith" holds "smith", but a search
// for "Smith" finds nothing.
bool contains_when_lowered(std::string_view whole, std::string_view part) {
  if (!text::is_ascii(whole)) return text::contains(text::to_lower(whole), part);
  // A search runs this on every stored text, so the usual case makes no copy.
  const auto same = [](char byte, char lower) {
    return (byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte) == lower;
  };
  // The empty part needs its own test: searching empty text for it returns the end, which would
  // otherwise read as not found.
  return part.empty() ||
         std::search(whole.begin(), whole.end(), part.begin(), part.end(), same) != whole.end();
}

void lower_contains(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
  const std::optional<std::string_view> whole = text_of(arguments[0]);
  if (!whole) return;
  const std::optional<std::string_view> part = text_of(arguments[1]);
  if (part) sqlite3_result_int(context, contains_when_lowered(*whole, *part) ? 1 : 0);
}

struct Function {
  const char* name;
  int argument_count;
  void (*body)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite rejects a call with another number of arguments, which is why the bodies index them
// without looking at the count.
constexpr std::array kFunctions = {
    Function{"unicode_lower", 1, transform_text<text::to_lower>},
    Function{"lower_contains", 2, lower_contains},
    Function{"keep_digits_and_plus", 1, transform_text<text::keep_digits_and_plus>},
};

}  // namespace

Result<void> define_functions(Connection& connection) {
  for (const Function& function : kFunctions) {
    // The deterministic flag lets SQLite reuse a result for equal arguments, so a body may depend
    // on nothing else. The last two pointers are null because these are scalar functions and not
    // aggregates.
    const int status = sqlite3_create_function(
        connection.handle(), function.name, function.argument_count,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.body, nullptr, nullptr);
    if (status != SQLITE_OK) return fail("{}", sqlite3_errstr(status));
  }
  return {};
}

}  // namespace kinfolio::db
