#pragma once

#include <vector>

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::search {

/// Walks through `persons` one card at a time. `Exit::Quit` means that the program is to end.
Result<ui::Exit> run_search_review_mode(Database& db, const std::vector<Person>& persons);

}  // namespace kinfolio::cli::search
