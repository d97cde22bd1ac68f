#pragma once

#include <string_view>

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::show {

/// Finds one contact by UUID or by words, and shows it.
Result<ui::Exit> run_show(Database& db, std::string_view identifier);

}  // namespace kinfolio::cli::show
