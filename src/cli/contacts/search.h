#pragma once

#include <string_view>

#include "cli/args.h"
#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::search {

// Both review the contacts that they find. `Exit::Quit` means that the program is to end.

Result<ui::Exit> run_search(Database& db, const SearchArgs& args);

/// The contacts who lack an "email", a "phone", or any "contact" information.
Result<ui::Exit> run_missing_search(Database& db, std::string_view kind);

}  // namespace kinfolio::cli::search
