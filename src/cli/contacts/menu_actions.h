#pragma once

#include "cli/ui/screen.h"
#include "db/database.h"

/// The main menu's items that ask something before they open a contact screen.
namespace kinfolio::cli::menu {

Result<ui::Exit> browse_by_tag(Database& db);
Result<ui::Exit> search_contacts(Database& db);

}  // namespace kinfolio::cli::menu
