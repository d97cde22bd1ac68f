#pragma once

#include "db/sqlite.h"

namespace kinfolio::db {

/// Defines the SQL functions below, each of which gives NULL for NULL. They belong to the
/// connection and the schema never names them, so any SQLite client can use the file.
///
///   unicode_lower(text)             SQLite's own LOWER knows only A to Z
///   lower_contains(text, part)      whether unicode_lower(text) holds `part`, which is lower-case
///   keep_digits_and_plus(text)      a phone number without its punctuation
Result<void> define_functions(Connection& connection);

}  // namespace kinfolio::db
