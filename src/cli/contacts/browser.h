#pragma once

#include <vector>

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::list {

enum class View { Card, Table };

/// The contact browser over `persons`. `Exit::Quit` means that the program is to end at once.
Result<ui::Exit> run_browse(Database& db, const std::vector<Person>& persons, View view);

}  // namespace kinfolio::cli::list
