#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "db/database.h"

namespace kinfolio::cli::cleanup {

using Sleep = std::function<void(std::chrono::seconds)>;

/// Deletes from the system's address book and then from the store, and reports how it went. Each is
/// tried again while it seems locked, and failing in either is no error.
Result<void> delete_queued(Database& db, const std::vector<Person>& persons, const Sleep& sleep);

}  // namespace kinfolio::cli::cleanup
