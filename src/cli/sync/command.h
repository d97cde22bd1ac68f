#pragma once

#include <string_view>

#include "cli/sync/mode.h"
#include "db/database.h"

namespace kinfolio::cli::sync {

Result<void> run_sync(Database& db, std::string_view source, Mode mode);

namespace macos {

/// Copies the address book into the store, one way, and then offers to copy the photos.
Result<void> run_sync_mac(Database& db, Mode mode);

}  // namespace macos
}  // namespace kinfolio::cli::sync
