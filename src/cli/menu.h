#pragma once

#include "db/database.h"

namespace kinfolio::cli::menu {

/// The main menu, until the user leaves it.
Result<void> run_menu(Database& db);

}  // namespace kinfolio::cli::menu
