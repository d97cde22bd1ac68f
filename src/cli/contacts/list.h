#pragma once

#include "cli/args.h"
#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::list {

/// The `list` command: the browser on a terminal, else the plain table or one page of it.
Result<ui::Exit> run_list(Database& db, const ListArgs& args);

}  // namespace kinfolio::cli::list
