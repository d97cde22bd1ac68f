#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kinfolio::cli::import {

/// One record of a file. A blank field is absent; any other is exactly as written.
struct ImportRow {
  std::optional<std::string> company_name;
  std::optional<std::string> street;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> zip_code;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> website;
  std::optional<std::string> industry;
  std::optional<std::string> external_id;

  bool operator==(const ImportRow&) const = default;
};

struct Record {
  /// Counts records and not line breaks, as a spreadsheet does. The header is line 1.
  size_t line;
  Result<ImportRow> row;
};

/// The records below the header row, whose names say which column is which.
std::vector<Record> read_records(std::string_view content);

}  // namespace kinfolio::cli::import
