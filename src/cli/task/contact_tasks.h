#pragma once

#include <string_view>

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::task {

/// The task screen of one contact, with `name` in its heading.
Result<ui::Exit> run_tasks_for_contact(Database& db, Uuid person_id, std::string_view name);

}  // namespace kinfolio::cli::task
