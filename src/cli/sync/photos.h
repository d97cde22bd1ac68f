#pragma once

#include <vector>

#include "cli/sync/mode.h"
#include "db/database.h"
#include "platform/address_book.h"

namespace kinfolio::cli::sync::macos {

/// Saves the photos that have changed, for those contacts that have a person in the store.
Result<void> sync_photos(Database& db, const std::vector<platform::Contact>& contacts, Mode mode);

}  // namespace kinfolio::cli::sync::macos
