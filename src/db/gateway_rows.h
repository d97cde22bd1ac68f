#pragma once

#include "db/sqlite.h"

namespace kinfolio::db {

/// When something happened, if it did. Text that is no time reads as now and not as absent, so
/// that a damaged stamp cannot bring a revoked key back.
inline std::optional<Timestamp> optional_stamp(Row& row, int column) {
  if (row.is_null(column)) return std::nullopt;
  return row.time(column);
}

}  // namespace kinfolio::db
