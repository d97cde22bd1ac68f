#pragma once

#include "db/database.h"

namespace kinfolio::cli::cleanup {

/// Lists the contacts that have neither e-mail nor phone, and on leaving deletes the marked ones.
Result<void> run_cleanup(Database& db);

}  // namespace kinfolio::cli::cleanup
