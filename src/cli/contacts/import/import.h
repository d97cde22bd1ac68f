#pragma once

#include <optional>
#include <string>

#include "db/database.h"

namespace kinfolio::cli::import {

enum class Mode { Store, DryRun };

/// Makes a contact of each company in a CSV file that the store lacks. Only a file that cannot be
/// read is an error: a bad record is reported, and the import goes on.
Result<void> run_import(Database& db, const std::string& path, Mode mode);

/// Absent when the user cancels the file dialog.
std::optional<std::string> pick_csv_file();

/// Asks for the file and the mode, and then imports.
Result<void> run_guided_import(Database& db);

}  // namespace kinfolio::cli::import
