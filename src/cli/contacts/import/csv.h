#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kinfolio::cli::import {

/// The fields of one record, or why it could not be read.
using CsvRecord = Result<std::vector<std::string>>;

/// Calls `visit` with each record in turn. A byte-order mark and empty lines are skipped.
void read_csv(std::string_view content, const std::function<void(CsvRecord)>& visit);

}  // namespace kinfolio::cli::import
